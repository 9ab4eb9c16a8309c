function file = demo_interpolation(out)
% DEMO_INTERPOLATION  A smooth 3-D function interpolated with gridlin321.
%   Two functions on [0, 2]^3, tabulated on a grid of 41 nodes per dimension,
%   are interpolated at 10^6 random points: 1000 calls, each with its own
%   scalar coordinates (x1, x2) and a query vector of 1000 values of x3. Prints
%   the time of both forms and the largest error against the exact functions,
%   then the error as the grid is refined (second order: about 4 times smaller
%   per halving of the spacing). Writes out/interpolation_surface.png.
  f1 = @(x1, x2, x3) sin(2 * x1) .* cos(x2) .* exp(x3 / 2);
  f2 = @(x1, x2, x3) 1 ./ (1 + x1.^2 + x2.^2 + x3.^2);
  rand('state', 3);
  calls = 1000; per_call = 1000;
  s = 2 * rand(calls, 2);                 % (x1, x2) of each call
  v = 2 * rand(per_call, calls);          % x3: column c is the query vector of call c

  fprintf('Interpolating two smooth functions on [0, 2]^3 with gridlin321\n');
  n = 41;
  g = linspace(0, 2, n);
  [X1, X2, X3] = ndgrid(g, g, g);
  V1 = f1(X1, X2, X3); V2 = f2(X1, X2, X3);
  r1 = zeros(per_call, calls); r2 = r1; d1 = r1; d2 = r1;
  t = tic;
  for c = 1:calls
    [r1(:, c), r2(:, c)] = gridlin321(g, g, g, s(c, 1), s(c, 2), v(:, c), V1, V2);
  end
  copying = toc(t);
  t = tic;
  for c = 1:calls
    [d1(:, c), d2(:, c)] = gridlin321d(g, g, g, s(c, 1), s(c, 2), v(:, c), V1, V2);
  end
  direct = toc(t);
  S1 = repmat(s(:, 1)', per_call, 1); S2 = repmat(s(:, 2)', per_call, 1);
  e1 = max(abs(r1(:) - reshape(f1(S1, S2, v), [], 1)));
  e2 = max(abs(r2(:) - reshape(f2(S1, S2, v), [], 1)));
  fprintf('  grid %d^3 nodes, %d points in %d calls of %d points\n', n, calls * per_call, calls, per_call);
  fprintf('  %-12s %9s %14s\n', 'form', 'time (s)', 'points per s');
  fprintf('  %-12s %9.3f %14.3g\n', 'gridlin321', copying, calls * per_call / copying);
  fprintf('  %-12s %9.3f %14.3g\n', 'gridlin321d', direct, calls * per_call / direct);
  if isequal(r1, d1) && isequal(r2, d2)
    same = 'yes';
  else
    same = 'NO';
  end
  fprintf('  both forms bit-identical: %s\n', same);
  fprintf('  max error: %.3e (sin(2x1)cos(x2)exp(x3/2)), %.3e (1/(1+|x|^2))\n', e1, e2);

  fprintf('  %8s %8s %12s %7s\n', 'nodes', 'spacing', 'max error', 'ratio');
  previous = NaN;
  for n = [6 11 21 41 81]
    g = linspace(0, 2, n);
    [X1, X2, X3] = ndgrid(g, g, g);
    V1 = f1(X1, X2, X3);
    err = 0;
    for c = 1:100          % 10^5 of the points
      r = gridlin321d(g, g, g, s(c, 1), s(c, 2), v(:, c), V1, V1);
      err = max(err, max(abs(r - f1(s(c, 1), s(c, 2), v(:, c)))));
    end
    if isnan(previous)
      fprintf('  %6d^3 %8.4f %12.3e %7s\n', n, g(2) - g(1), err, '');
    else
      fprintf('  %6d^3 %8.4f %12.3e %7.2f\n', n, g(2) - g(1), err, previous / err);
    end
    previous = err;
  end

  % The surface x1 = 1 on a coarse grid, so that the cells can be seen.
  g = linspace(0, 2, 6);
  [X1, X2, X3] = ndgrid(g, g, g);
  V1 = f1(X1, X2, X3);
  fine = linspace(-0.2, 2.2, 61)';   % a little beyond the grid: extrapolated
  surface = zeros(numel(fine));
  for j = 1:numel(fine)
    surface(j, :) = gridlin321(g, g, g, 1.2, fine(j), fine, V1, V1)';
  end
  h = figure();
  [A, B] = ndgrid(fine, fine);
  surf(A, B, surface, 'edgecolor', 'none');
  hold on;
  % The grid lines of the cells, drawn on the interpolated surface.
  for j = 1:numel(g)
    line_x3 = gridlin321(g, g, g, 1.2, g(j), fine, V1, V1);
    plot3(g(j) * ones(size(fine)), fine, line_x3, 'k-');
    line_x2 = zeros(size(fine));
    for i = 1:numel(fine)
      line_x2(i) = gridlin321(g, g, g, 1.2, fine(i), g(j), V1, V1);
    end
    plot3(fine, g(j) * ones(size(fine)), line_x2, 'k-');
  end
  [N2, N3] = ndgrid(g, g);
  plot3(N2(:), N3(:), reshape(V1(4, :, :), [], 1), 'k.', 'markersize', 15);
  xlabel('x2'); ylabel('x3'); zlabel('sin(2 x1) cos(x2) exp(x3/2)');
  title('gridlin321 at x1 = 1.2 from 6 x 6 x 6 nodes (dots), extrapolated beyond [0, 2]');
  view(-40, 35);
  colormap(jet(64));
  file = save_png(h, out, 'interpolation_surface');
end
