function test_round_trip()
  % orthocoef then orthoeval reproduces a smooth function sampled at the
  % Chebyshev zeros, and a polynomial of low degree to rounding level.
  lo = [-0.5 0]; hi = [0.5 1];
  f = @(x, y) exp(x) .* cos(2 * y);
  printf('        coefficients  max error (exp(x)cos(2y))\n');
  best = inf;
  for m = [4 6 8 10 12 14]
    [C, E, X] = chebyshev_tables(m + 1);
    z = X(m, 1:m)';
    x = lo(1) + (z + 1) / 2 * (hi(1) - lo(1));
    y = lo(2) + (z + 1) / 2 * (hi(2) - lo(2));
    W = orthocoef21(m - 1, m - 1, f(x, y'), C, E, X);
    qx = linspace(lo(1), hi(1), 41)'; qy = linspace(lo(2), hi(2), 37)';
    [QX, QY] = ndgrid(qx, qy);
    v = orthoeval211_F([lo(1) hi(1)], [lo(2) hi(2)], reshape(QX, 41, 37, 1), reshape(QY, 41, 37, 1), W, C, E);
    err = max(abs(v(:) - f(QX(:), QY(:))));
    printf('        %12d  %.3g\n', m, err);
    best = min(best, err);
  end
  % Power-form bases lose a few digits to cancellation: about 1e-12 is the floor.
  assert(best < 2e-12);
  % A polynomial of degree 3 x 2 is reproduced to rounding level by 4 x 3 coefficients.
  p = @(x, y) (1 + x - 2 * x.^3) .* (0.5 - y.^2);
  [C, E, X] = chebyshev_tables(7);
  x = lo(1) + (X(6, 1:6)' + 1) / 2 * (hi(1) - lo(1));
  y = lo(2) + (X(5, 1:5)' + 1) / 2 * (hi(2) - lo(2));
  W = orthocoef21(3, 2, p(x, y'), C, E, X);
  [QX, QY] = ndgrid(linspace(lo(1), hi(1), 9), linspace(lo(2), hi(2), 7));
  v = orthoeval211_F([lo(1) hi(1)], [lo(2) hi(2)], QX, QY, W, C, E);
  assert(max(abs(v(:) - p(QX(:), QY(:)))) < 1e-12);
end
