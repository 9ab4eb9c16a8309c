function [y, P] = tauchen(n, rho, sigma, width)
% TAUCHEN  An n-state Markov chain for y' = rho*y + sigma*e, e ~ N(0, 1).
%   [y, P] = tauchen(n, rho, sigma, width): y, a row of n equally spaced
%   states spanning width stationary standard deviations on each side of 0;
%   P(i, j), the probability of moving from y(i) to y(j) (rows sum to 1).
  sd = sigma / sqrt(1 - rho^2);
  y = linspace(-width * sd, width * sd, n);
  h = y(2) - y(1);
  Phi = @(x) 0.5 * erfc(-x / sqrt(2));
  P = zeros(n);
  for i = 1:n
    upper = Phi((y - rho * y(i) + h / 2) / sigma);
    lower = Phi((y - rho * y(i) - h / 2) / sigma);
    upper(n) = 1;   % the end states take the tails
    lower(1) = 0;
    P(i, :) = upper - lower;
  end
end
