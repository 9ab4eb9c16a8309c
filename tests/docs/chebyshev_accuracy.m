function [counts, errors] = chebyshev_accuracy(counts)
  % The accuracy that the power-form tables allow: exp(x) cos(2y) on
  % [-1, 1] x [0, 2], sampled at the n x n Chebyshev zeros, n coefficients
  % per axis by orthocoef21, evaluated by orthoeval211_F on a 101 x 101 mesh;
  % errors(i) is the largest error for counts(i). The error falls with n until
  % the rounding of high-degree polynomials in powers of t takes over, and
  % then grows with n.
  f = @(x, y) exp(x) .* cos(2 * y);
  lo = [-1 0]; hi = [1 2];
  [QX, QY] = ndgrid(linspace(lo(1), hi(1), 101), linspace(lo(2), hi(2), 101));
  exact = f(QX, QY);
  errors = zeros(size(counts));
  for i = 1:numel(counts)
    n = counts(i);
    [C, E, X] = chebyshev_tables(n + 1);
    t = X(n, 1:n)';
    x = lo(1) + (t + 1) / 2 * (hi(1) - lo(1));
    y = lo(2) + (t + 1) / 2 * (hi(2) - lo(2));
    W = orthocoef21(n - 1, n - 1, f(x, y'), C, E, X);
    approx = orthoeval211_F([lo(1) hi(1)], [lo(2) hi(2)], QX, QY, W, C, E);
    errors(i) = max(abs(approx(:) - exact(:)));
  end
end
