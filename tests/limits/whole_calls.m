function failed = whole_calls(binding, names, counts)
  % Whole module calls at the largest sizes, in a process that runs with
  % the repeated-memory library preloaded (repeated_memory.c): every large
  % array is a region whose element i shares storage with i + k P, P = 2^21
  % (REPEATED_MEMORY_PERIOD, 16 MiB). A long input is set by its first P
  % values; the call must end, and its results' first P values must be
  % those of the same call on those P values alone (a pointwise module
  % leaves exactly that there), its last value that of its class. A count
  % above 2^31 - 1 must be refused with NAME:sizeTooLarge. For orthocoef the
  % count is the extent m of its m x m node array: up to 46339, whose tables
  % of (m + 1)^2 values are the largest accepted.
  % Prints one line per call: family binding module count outcome seconds.
  % names: cell array of module names; counts: the long input's lengths.
  failed = false;
  P = 2^21;
  for i = 1:numel(names)
    name = names{i};
    for n = counts
      t0 = tic;
      out = cell(1, outputs_of(name));
      try
        [args, check, too_large] = call_inputs(name, n, P);
      catch err
        printf('%-9s %-4s %-15s %10d inputs: %s\n', family_of(name), binding, name, n, err.message);
        failed = true;
        continue;
      end
      try
        [out{:}] = feval(name, args{:});
        if too_large
          outcome = 'not refused';
        else
          outcome = check(out, @(a) feval(name, a{:}));
        end
      catch err
        outcome = err.identifier;
        if too_large && strcmp(outcome, [name ':sizeTooLarge'])
          outcome = 'refused';
        end
      end
      clear out args;
      printf('%-9s %-4s %-15s %10d %-12s %6.1f\n', family_of(name), binding, name, n, ...
             outcome, toc(t0));
      fflush(stdout);
      if ~any(strcmp(outcome, {'ok', 'refused'})), failed = true; end
    end
  end
end

function k = outputs_of(name)
  k = str2double(regexp(name, '^[a-z]+\d(\d)', 'tokens', 'once'){1});
  if strncmp(name, 'orthocoef', 9), k = str2double(name(end)); end
end

function f = family_of(name)
  f = regexp(name, '^[a-z]+', 'match', 'once');
  if strncmp(name, 'gridlin', 7) && name(end) == 'd', f = 'gridlind'; end
end

% A long vector of n values whose first P (and so all) are draws in [lo, hi].
function q = long_vector(n, P, lo, hi, seed)
  q = zeros(n, 1);
  m = min(n, P);
  q(1:m) = lo + (hi - lo) * mod((0:m - 1)' * seed, 1009) / 1008;
end

function [args, check, too_large] = call_inputs(name, n, P)
  too_large = n > 2147483647;
  switch name
    case {'gridlin211', 'gridlin211d', 'gridlinr211'}
      g = [0 0.4 1];
      q = long_vector(n, P, -0.2, 1.2, 7);
      args = {g, g, 0.3, q, reshape(1:9, 3, 3) .^ 1.5};
      check = @(out, small) pointwise(out, small, args, 4, n, P);
    case {'gridlin321', 'gridlin321d', 'gridlinr321'}
      g = [0 0.4 1];
      q = long_vector(n, P, -0.2, 1.2, 11);
      V = reshape(1:27, 3, 3, 3);
      args = {g, g, g, 0.3, 0.6, q, V .^ 1.5, sqrt(V)};
      check = @(out, small) pointwise(out, small, args, 6, n, P);
    case {'gridlin332', 'gridlin332d', 'gridlinr332'}  % the long vector second of the query grid
      g = [0 0.4 1];
      q = long_vector(n, P, -0.2, 1.2, 13);
      V = reshape(1:27, 3, 3, 3);
      args = {g, g, g, 0.3, 0.7, q, V, V .^ 2, -V};
      check = @(out, small) pointwise(out, small, args, 6, n, P);
    case 'orthoeval211_T'
      [C, E] = chebyshev_tables(4);
      q = long_vector(n, P, -1, 2, 7);
      args = {[-1 2], [-1 2], 0.3, q, [1 -2 0.5; 3 0.25 -1], C, E};
      check = @(out, small) pointwise(out, small, args, 4, n, P);
    case 'orthoeval332_T'
      [C, E] = chebyshev_tables(3);
      q = long_vector(n, P, -1, 2, 17);
      W = reshape(1:8, 2, 2, 2);
      args = {[-1 2], [-1 2], [-1 2], 0.3, 0.5, q, W, -W, W .^ 2, C, E};
      check = @(out, small) pointwise(out, small, args, 6, n, P);
    case 'orthoeval211_F'  % two coordinate arrays of n values
      [C, E] = chebyshev_tables(4);
      args = {[-1 2], [-1 2], long_vector(n, P, -1, 2, 7), long_vector(n, P, -1, 2, 19), ...
              [1 -2 0.5; 3 0.25 -1], C, E};
      check = @(out, small) pointwise(out, small, args, [3 4], n, P);
    case 'orthocoef21'  % an n x n node array, tables of n + 1 rows
      T = n + 1;
      too_large = T * T > 2147483647;
      C = zeros(T);
      C(1) = 1;  % Ch_0 = 1: the order 0 weight is the mean of the nodes
      args = {0, 0, ones(n), C, zeros(T), zeros(T)};
      check = @(out, small) mean_of_ones(out);
  end
end

% The outputs' first P values are the small call's, their last that of its class.
function outcome = pointwise(out, small, args, long, n, P)
  cut = args;
  for k = long, cut{k} = args{k}(1:P); end
  want = cell(1, numel(out));
  [want{:}] = small(cut);
  outcome = 'ok';
  for k = 1:numel(out)
    if numel(out{k}) ~= n
      outcome = sprintf('output %d has %d values', k, numel(out{k}));
    elseif ~isequal(reshape(out{k}(1:P), [], 1), want{k}(:))
      outcome = sprintf('output %d differs in its first values', k);
    elseif ~isequal(out{k}(n), want{k}(mod(n - 1, P) + 1))
      outcome = sprintf('output %d differs in its last value', k);
    end
  end
end

function outcome = mean_of_ones(out)
  w = out{1};
  if numel(w) == 1 && abs(w - 1) < 1e-9
    outcome = 'ok';
  else
    outcome = sprintf('weight %.17g', w(1));
  end
end
