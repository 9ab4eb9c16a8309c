function test_gridlinr_interpn()
  % Inside grids that are not equally spaced (squared, logarithmic, random
  % gaps; increasing and decreasing) every gridlinr module agrees with
  % Octave's linear interpn; prints the share of values identical to the bit.
  % On an equally spaced grid it gives the direct gridlin module's values.
  rand('seed', 7);
  mods = family_modules('gridlinr');
  identical = 0; total = 0; worst = 0;
  for i = 1:numel(mods)
    name = mods(i).name; D = mods(i).D; K = mods(i).K; M = mods(i).M;
    for trial = 1:6
      g = cell(1, D); n = zeros(1, D);
      for d = 1:D
        n(d) = 3 + floor(5 * rand());
        u = linspace(0, 1, n(d));
        switch mod(trial + d, 3)
          case 0, g{d} = d + 2 * u .^ 2;
          case 1, g{d} = d + log1p(100 * u);
          otherwise, g{d} = d + cumsum([0, 0.01 + rand(1, n(d) - 1)]);
        end
        if mod(trial, 2) == 0, g{d} = fliplr(g{d}); end
      end
      inside = @(gd, count) min(gd) + rand(count, 1) * (max(gd) - min(gd));
      s = zeros(1, D - M);
      for d = 1:D - M, s(d) = inside(g{d}, 1); end
      q = cell(1, M);
      for j = 1:M
        q{j} = inside(g{D - M + j}, 9 - 2 * j);
        q{j}(1) = g{D - M + j}(2);  % on an interior node
      end
      V = cell(1, K);
      for k = 1:K, V{k} = rand([n 1]); end
      sc = num2cell(s);
      out = cell(1, K);
      [out{:}] = feval(name, g{:}, sc{:}, q{:}, V{:});
      [same, count, largest] = agree_interpn(g, s, q, V, out);
      identical = identical + same; total = total + count; worst = max(worst, largest);
    end
    % Equally spaced: the values of the direct gridlin module, nodes included.
    g = cell(1, D);
    for d = 1:D, g{d} = (0:3) * 0.1 + d; end
    s = num2cell(cellfun(@(gd) gd(2), g(1:D - M)));
    q = cellfun(@(gd) [gd(:); gd(1) + 0.3 * rand(4, 1)], g(D - M + 1:D), 'UniformOutput', false);
    V = arrayfun(@(k) rand(4 * ones(1, D)), 1:K, 'UniformOutput', false);
    [a{1:K}] = feval(name, g{:}, s{:}, q{:}, V{:});
    [b{1:K}] = feval([strrep(name, 'gridlinr', 'gridlin') 'd'], g{:}, s{:}, q{:}, V{:});
    assert(isequal(a, b), '%s: not the direct gridlin values on an equally spaced grid', name);
    clear a b
  end
  printf('        interpn on grids of any spacing: %d of %d values identical (%.1f%%), largest difference %.3g\n', ...
         identical, total, 100 * identical / total, worst);
  assert(worst <= 1e-13);
  % A grid denser near 0 (the interpolant at 0.1, from the cell [1/16, 9/64]).
  g = linspace(0, 1, 9) .^ 2;
  v = sqrt(g);
  r = gridlinr211(g, [0 1], 0.1, 0, [v; v]');
  assert(abs(r - interp1(g, v, 0.1)) < 1e-15);
  expect_error('gridlinr211:gridNotMonotone', @() gridlinr211([0 1 1], [0 1], 0, 0.5, zeros(3, 2)));
end
