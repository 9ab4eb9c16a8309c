function file = demo_growth(out)
% DEMO_GROWTH  Stochastic growth model by value-function iteration.
%   A planner with CRRA utility chooses next capital k' given capital k and
%   productivity z (log z an AR(1) process, as a 7-state Tauchen chain):
%     V(z, k) = max over k' of u(z k^alpha + (1 - delta) k - k') + beta E[V(z', k') | z].
%   V lives on a (log z, k) grid; the expected value E[V(z', k') | z] at the
%   801 candidate values of k' comes from one gridlin211 call per z (grid
%   vectors log z and k, the scalar coordinate log z, the query vector k').
%   Writes the policy, as net investment k'(z, k) - k, to out/growth_policy.png;
%   returns that file name.
  alpha = 0.36; beta = 0.95; delta = 0.1; gamma = 2;     % technology, preferences
  rho = 0.9; sigma = 0.02;                               % log productivity
  [logz, P] = tauchen(7, rho, sigma, 3);
  z = exp(logz);
  kss = ((1 / beta - 1 + delta) / alpha)^(1 / (alpha - 1));  % deterministic steady state
  k = linspace(0.6 * kss, 1.4 * kss, 41);                   % value-function grid
  choices = linspace(k(1), k(end), 801)';                   % candidate k'
  u = @(c) c.^(1 - gamma) / (1 - gamma);
  nz = numel(z); nk = numel(k);

  reward = rewards(z, k, choices, alpha, delta, u);

  fprintf('Stochastic growth model by value-function iteration (gridlin211 in the inner loop)\n');
  fprintf('  grid: %d productivity x %d capital nodes, %d candidate values of next capital\n', ...
          nz, nk, numel(choices));
  fprintf('  %9s  %16s\n', 'iteration', 'max |V_new - V|');
  V = zeros(nz, nk);
  best = zeros(nz, nk);
  calls = 0; in_gridlin = 0;
  started = tic;
  for iteration = 1:2000
    EV = P * V;                                % E[V(z', k) | z], on the grid
    Vnew = zeros(nz, nk);
    for i = 1:nz
      t = tic;
      ev = gridlin211(logz, k, logz(i), choices, EV);
      in_gridlin = in_gridlin + toc(t);
      calls = calls + 1;
      [Vnew(i, :), best(i, :)] = max(reward(:, :, i) + beta * ev', [], 2);
    end
    change = max(abs(Vnew(:) - V(:)));
    V = Vnew;
    if iteration == 1 || mod(iteration, 100) == 0 || change < 1e-8
      fprintf('  %9d  %16.3e\n', iteration, change);
    end
    if change < 1e-8, break; end
  end
  elapsed = toc(started);
  policy = choices(best);                      % k'(z, k) on the grid, nz x nk
  fprintf('  converged in %.2f s: %d gridlin211 calls (%.3f s) at %d points each\n', ...
          elapsed, calls, in_gridlin, numel(choices));

  % Simulate the economy; k' off the grid is interpolated with gridlin211 too.
  rand('state', 7);
  T = 20000; s = 4; kt = kss; path = zeros(T, 1);
  cumulative = cumsum(P, 2);
  for t = 1:T
    kt = gridlin211(logz, k, logz(s), kt, policy);
    path(t) = kt;
    s = find(rand() <= cumulative(s, :), 1);
  end
  fprintf('  mean capital over %d simulated periods: %.4f (deterministic steady state %.4f)\n', ...
          T, mean(path(1001:end)), kss);

  % Near zero capital V bends sharply: a grid denser there (gridlinr211
  % searches its cells) against an equally spaced one of as many nodes, each
  % policy compared with that of a dense equally spaced grid.
  low = 0.05 * kss; high = 1.4 * kss;
  wide = linspace(low, high, 801)';
  dense = linspace(low, high, 401);
  equal = linspace(low, high, 21);
  denser = low + (high - low) * linspace(0, 1, 21) .^ 2;
  reference = solve_policy(logz, P, dense, wide, @gridlin211, alpha, beta, delta, u);
  fprintf('  capital from %.2f: policy error against %d equally spaced nodes (max |k''|, all k / k < %.2f)\n', ...
          low, numel(dense), 0.3 * kss);
  probe = linspace(low, high, 1000)';
  for run = {{'equally spaced', equal, @gridlin211}, {'denser near 0 ', denser, @gridlinr211}}
    [what, nodes, f] = run{1}{:};
    gap = abs(policy_at(logz, nodes, solve_policy(logz, P, nodes, wide, f, alpha, beta, delta, u), probe) ...
              - policy_at(logz, dense, reference, probe));
    near = probe < 0.3 * kss;
    fprintf('    %s, %d nodes: %.4f / %.4f\n', what, numel(nodes), max(gap(:)), max(max(gap(:, near))));
  end

  h = figure();
  set(h, 'paperunits', 'inches', 'paperposition', [0 0 8.5 4.5]);  % room for the legend
  invest = policy - repmat(k, nz, 1);          % net investment k' - k
  % The grid first and faint, so that the k' = k line at 0 is drawn over it;
  % the legend outside the axes, clear of the curves.
  grid on;
  set(gca, 'gridlinestyle', ':', 'gridcolor', [0.75 0.75 0.75]);
  hold on;
  plot(k, invest(1, :), 'b-', 'linewidth', 2);
  plot(k, invest(4, :), 'k-', 'linewidth', 2);
  plot(k, invest(nz, :), 'r-', 'linewidth', 2);
  plot(k([1 end]), [0 0], '-.', 'color', [0 0.6 0], 'linewidth', 1.5);
  limits = [min(invest(:)) max(invest(:))] + [-0.05 0.05];
  ylim(limits);
  plot([kss kss], limits, 'k--');
  legend(sprintf('z = %.3f', z(1)), sprintf('z = %.3f', z(4)), sprintf('z = %.3f', z(nz)), ...
         'k'' = k', 'deterministic steady state', 'location', 'eastoutside');
  xlabel('capital k'); ylabel('net investment k''(z, k) - k');
  title('Growth model: policy from value-function iteration (gridlin211)');
  file = save_png(h, out, 'growth_policy');
end

% The policy k'(z, k) on grid kgrid by value-function iteration over the
% candidates, with interp (gridlin211 or gridlinr211) for E[V(z', k') | z].
function policy = solve_policy(logz, P, kgrid, candidates, interp, alpha, beta, delta, u)
  z = exp(logz); nz = numel(z);
  reward = rewards(z, kgrid, candidates, alpha, delta, u);
  V = zeros(nz, numel(kgrid)); best = V;
  for iteration = 1:2000
    EV = P * V; Vnew = V;
    for i = 1:nz
      ev = interp(logz, kgrid, logz(i), candidates, EV);
      [Vnew(i, :), best(i, :)] = max(reward(:, :, i) + beta * ev', [], 2);
    end
    change = max(abs(Vnew(:) - V(:)));
    V = Vnew;
    if change < 1e-8, break; end
  end
  policy = candidates(best);
end

% The utility of consumption for every (k, k') pair of grid kgrid and the
% candidates, per z (numel(kgrid) x numel(candidates) x numel(z)); infeasible
% choices get -Inf and never win.
function reward = rewards(z, kgrid, candidates, alpha, delta, u)
  reward = zeros(numel(kgrid), numel(candidates), numel(z));
  for i = 1:numel(z)
    c = z(i) * kgrid' .^ alpha + (1 - delta) * kgrid' - candidates';
    r = -Inf(size(c));
    r(c > 0) = u(c(c > 0));
    reward(:, :, i) = r;
  end
end

% The policy of grid kgrid at capital k (a column), nz x numel(k).
function p = policy_at(logz, kgrid, policy, k)
  p = zeros(numel(logz), numel(k));
  for i = 1:numel(logz)
    p(i, :) = gridlinr211(logz, kgrid, logz(i), k, policy)';
  end
end
