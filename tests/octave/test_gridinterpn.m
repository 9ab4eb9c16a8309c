function test_gridinterpn()
  % gridinterpn against Octave's linear interpn on random grids of every D
  % (1 to 5; not equally spaced, increasing and decreasing, and equally
  % spaced): the same values to 1e-12 relative inside the grid, the same fill
  % values outside (NA by default, a chosen extrapval too), the result in the
  % shape of the query arrays. Prints the share of values identical to the
  % bit. Octave's interpn takes no 1-D grid and loops on NaN coordinates, so
  % D = 1 is checked against interp1 and NaN against the module alone.
  rand('seed', 24);
  identical = 0; total = 0; worst = 0;
  for D = 1:5
    for trial = 1:8
      g = cell(1, D); n = zeros(1, D);
      for d = 1:D
        n(d) = 2 + floor((D <= 3) * 6 * rand() + 3 * rand());
        if mod(trial, 4) == 0
          g{d} = linspace(-1, 2, n(d));
        else
          g{d} = d + cumsum([0, 0.01 + rand(1, n(d) - 1)]);
        end
        if mod(trial + d, 3) == 0, g{d} = fliplr(g{d}); end
      end
      V = rand([n 1 1]);
      shape = [3, 1 + mod(trial, 4)];
      xq = cell(1, D);
      for d = 1:D
        lo = min(g{d}); hi = max(g{d});
        xq{d} = lo - 0.2 * (hi - lo) + 1.4 * (hi - lo) * rand(shape);
        xq{d}(1) = g{d}(end);  % on the boundary: inside
      end
      extra = {};
      if mod(trial, 3) == 0, extra = {'linear', -7}; end
      got = gridinterpn(g{:}, V, xq{:}, extra{:});
      assert(isequal(size(got), shape), 'D = %d: the result is not shaped as the queries', D);
      if D == 1
        want = interp1(g{1}, V, xq{1}, extra{:});
      else
        want = interpn(g{:}, V, xq{:}, extra{:});
      end
      outside = isna(want) | (mod(trial, 3) == 0 & want == -7 & isna(gridinterpn(g{:}, V, xq{:})));
      assert(isequal(isna(got), isna(want)), 'D = %d: NA where interpn has none, or none where it has', D);
      inside = ~isna(want) & ~outside;
      assert(all(got(outside) == want(outside) | (isna(got(outside)) & isna(want(outside)))), ...
             'D = %d: fill values differ', D);
      rel = abs(got(inside) - want(inside)) ./ max(1, abs(want(inside)));
      assert(all(rel <= 1e-12), 'D = %d: a value differs by %g relative', D, max(rel));
      worst = max([worst; rel(:)]);
      identical = identical + sum(got(inside) == want(inside));
      total = total + sum(inside(:));
    end
  end
  % NaN coordinates give NaN; a method other than linear is refused by name.
  assert(isnan(gridinterpn([0 1 2], [0 1], magic(3)(:, 1:2), NaN, 0.5)));
  expect_error('gridinterpn:badMethod', @() gridinterpn([0 1], [1 2], 0.5, 'cubic'));
  expect_error('gridinterpn:gridNotMonotone', @() gridinterpn([0 1 1], [1 2 3], 0.5));
  printf('        gridinterpn against interpn: %d of %d values inside identical (%.1f%%), largest relative difference %.3g\n', ...
         identical, total, 100 * identical / total, worst);
end
