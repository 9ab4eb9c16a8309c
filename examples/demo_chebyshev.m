function file = demo_chebyshev(out)
% DEMO_CHEBYSHEV  Chebyshev approximation of exp(x) cos(2y) on [-1, 1] x [0, 2].
%   For n = 2, 4, ..., 18 the function is sampled at the n x n Chebyshev
%   zeros of the box, orthocoef21 computes the n x n coefficients and
%   orthoeval211_F evaluates the series on a 101 x 101 test mesh. The error
%   falls geometrically until it meets the rounding floor of the power-form
%   basis (about 1e-11: the terms of a high-degree polynomial in powers of t
%   cancel). Writes out/chebyshev_error.png.
  f = @(x, y) exp(x) .* cos(2 * y);
  lo = [-1 0]; hi = [1 2];
  [QX, QY] = ndgrid(linspace(lo(1), hi(1), 101), linspace(lo(2), hi(2), 101));
  exact = f(QX, QY);

  fprintf('Chebyshev approximation of exp(x) cos(2y) on [-1, 1] x [0, 2] (orthocoef21, orthoeval211_F)\n');
  fprintf('  %13s %13s %12s\n', 'coefficients', '(per axis)', 'max error');
  counts = 2:2:18;
  errors = zeros(size(counts));
  for i = 1:numel(counts)
    n = counts(i);                          % n nodes and n coefficients per axis
    [C, E, X] = chebyshev_tables(n + 1);
    t = X(n, 1:n)';                         % the zeros of Ch_n on [-1, 1]
    x = lo(1) + (t + 1) / 2 * (hi(1) - lo(1));
    y = lo(2) + (t + 1) / 2 * (hi(2) - lo(2));
    W = orthocoef21(n - 1, n - 1, f(x, y'), C, E, X);
    approx = orthoeval211_F([lo(1) hi(1)], [lo(2) hi(2)], QX, QY, W, C, E);
    errors(i) = max(abs(approx(:) - exact(:)));
    fprintf('  %13d %13s %12.3e\n', n^2, sprintf('%d x %d', n, n), errors(i));
  end
  fprintf('  (the floor near 1e-11 is the rounding of the basis in powers of t)\n');

  h = figure();
  semilogy(counts.^2, errors, 'bo-', 'linewidth', 1.5, 'markerfacecolor', 'b');
  xlabel('number of coefficients (n x n)');
  ylabel('max error on a 101 x 101 mesh');
  title('Chebyshev series of exp(x) cos(2y): orthocoef21, then orthoeval211_F', 'interpreter', 'none');
  grid on;
  file = save_png(h, out, 'chebyshev_error');
end
