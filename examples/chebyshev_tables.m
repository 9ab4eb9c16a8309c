function [C, E, X] = chebyshev_tables(T)
% CHEBYSHEV_TABLES  Chebyshev tables of order T for orthocoef and orthoeval.
%   [C, E, X] = chebyshev_tables(T)
%
%   C, E and X are T x T:
%     C(i, j)  the coefficient of t^(j-1) in the Chebyshev polynomial Ch_(i-1)
%              (Ch_0 = 1, Ch_1 = t, Ch_k = 2 t Ch_(k-1) - Ch_(k-2))
%     E(i, j)  j - 1, the exponent of that term
%     X(m, p)  p = 1..m: the m zeros cos(pi*(p - 0.5)/m) of Ch_m; the rest of
%              row m is 0
%   orthocoef modules take all three, with T = (largest node count) + 1;
%   orthoeval modules take C and E of any order T >= every coefficient count.
%
%   Example:
%     [C, E, X] = chebyshev_tables(4);
%     C(4, :)              % Ch_3 = 4 t^3 - 3 t:  ans = 0 -3 0 4
%
%   See also Contents.
  C = zeros(T);
  E = repmat(0:T - 1, T, 1);
  X = zeros(T);
  if T >= 1, C(1, 1) = 1; end
  if T >= 2, C(2, 2) = 1; end
  for i = 3:T
    C(i, :) = [0, 2 * C(i - 1, 1:T - 1)] - C(i - 2, :);
  end
  for m = 1:T
    X(m, 1:m) = cos(pi * ((1:m) - 0.5) / m);
  end
end
