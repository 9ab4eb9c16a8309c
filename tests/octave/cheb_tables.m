function [C, E, X] = cheb_tables(T)
  % Power-form Chebyshev tables of order T: C(i, j) is the coefficient of
  % t^(j-1) in Ch_(i-1), E(i, j) = j - 1, and row m of X holds the m zeros
  % of Ch_m.
  C = zeros(T); E = repmat(0:T - 1, T, 1); X = zeros(T);
  C(1, 1) = 1;
  if T > 1, C(2, 2) = 1; end
  for i = 3:T
    C(i, :) = [0, 2 * C(i - 1, 1:end - 1)] - C(i - 2, :);
  end
  for m = 1:T
    X(m, 1:m) = cos(pi * ((1:m) - 0.5) / m);
  end
end
