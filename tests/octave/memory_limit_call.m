function memory_limit_call(name, mode)
  % One call of module `name` (any module, all its outputs) on inputs large enough that each of its
  % allocations (work arrays, outputs) is hundreds of times any other memory
  % it takes. mode 'probe': print the process's peak address space after the
  % inputs are made (VmPeak, kB) and the size of one large array (kB).
  % mode 'call': print the outcome (ok, or the error's identifier), then
  % compute a small call to show the host still runs, and print alive; or
  % print inputs when the limit leaves no room for the inputs themselves
  % (the process's address space differs a little from run to run).
  if strcmp(mode, 'probe')
    [args, large] = inputs_for(name);
    printf('%d %d\n', vm_peak(), ceil(large / 1024));
    return;
  end
  try
    args = inputs_for(name);
  catch
    printf('inputs\n');
    return;
  end
  try
    r = cell(1, outputs_of(name));
    [r{:}] = feval(name, args{:});
    % A sum, not isfinite(r{k}): the check must take no array of its own, or
    % its own want of memory would pass for the call's.
    for k = 1:numel(r), assert(isfinite(sum(r{k}(:)))); end
    printf('ok\n');
  catch err
    printf('%s\n', err.identifier);
  end
  clear r;
  [small, ~] = inputs_for(name, true);
  feval(name, small{:});
  printf('alive\n');
end

function q = long_query(m)
  % Filled in place: a temporary as large would leave a hole in the address
  % space below the probe's peak, room for an output that the limits would
  % never refuse.
  q = zeros(m, 1);
  q(:) = 0.25;
end

function [args, large] = inputs_for(name, small)
  % Any module, from its name: D dimensions, K arrays, Q query vectors (the
  % first long, the others of one value), every other input small.
  if nargin < 2, small = false; end
  t = regexp(name, '^([a-z]+)(\d)(\d)(\d?)', 'tokens', 'once');
  family = t{1}; D = str2double(t{2}); K = str2double(t{3}); Q = str2double(t{4});
  switch family
    case {'gridlin', 'gridlinr'}
      m = ifelse(small, 3, 2e7);
      args = [repmat({[0 1]}, 1, D), repmat({0.5}, 1, D - Q), {long_query(m)}, ...
              repmat({0.5}, 1, Q - 1), arrays(2 * ones(1, D), K)];
      large = 8 * m;
    case 'orthoeval'
      m = ifelse(small, 3, 2e7);
      [C, E] = chebyshev_tables(3);
      args = [repmat({[0 1]}, 1, D), repmat({0.3}, 1, D - Q), {long_query(m)}, ...
              repmat({0.5}, 1, Q - 1), arrays(2 * ones(1, D), K), {C, E}];
      large = 8 * m;
    case 'orthocoef'  % m x m node arrays (m x m x 1 ... for D > 2)
      m = ifelse(small, 3, 1500);
      [C, E, X] = chebyshev_tables(m + 1);
      args = [repmat({1}, 1, D), repmat({ones(m)}, 1, K), {C, E, X}];
      large = 8 * m * m;
  end
end

function a = arrays(extents, K)
  a = cell(1, K);
  for k = 1:K, a{k} = k * ones([extents 1]); end
end

function k = outputs_of(name)
  k = str2double(regexp(name, '^[a-z]+\d(\d)', 'tokens', 'once'){1});
end

function r = ifelse(c, a, b)
  if c, r = a; else, r = b; end
end

function kb = vm_peak()
  s = fileread('/proc/self/status');
  kb = str2double(regexp(s, 'VmPeak:\s*(\d+)', 'tokens', 'once'){1});
end
