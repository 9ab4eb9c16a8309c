function memory_limit_call(name, mode)
  % One call of module `name` on inputs large enough that each of its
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
    r = feval(name, args{:});
    assert(all(isfinite(r(:))));
    printf('ok\n');
  catch err
    printf('%s\n', err.identifier);
  end
  clear r;
  [small, ~] = inputs_for(name, true);
  feval(name, small{:});
  printf('alive\n');
end

function [args, large] = inputs_for(name, small)
  if nargin < 2, small = false; end
  switch name
    case {'gridlin211', 'gridlin211d'}
      m = ifelse(small, 3, 2e7);
      args = {[0 1], [0 1], 0.5, zeros(m, 1) + 0.25, 1:4};
      large = 8 * m;
    case 'orthoeval211_T'
      m = ifelse(small, 3, 2e7);
      [C, E] = chebyshev_tables(3);
      args = {[0 1], [0 1], 0.3, zeros(m, 1) + 0.25, [1 2; 3 4], C, E};
      large = 8 * m;
    case 'orthocoef21'
      m = ifelse(small, 3, 1500);
      [C, E, X] = chebyshev_tables(m + 1);
      args = {1, 1, ones(m), C, E, X};
      large = 8 * m * m;
  end
end

function r = ifelse(c, a, b)
  if c, r = a; else, r = b; end
end

function kb = vm_peak()
  s = fileread('/proc/self/status');
  kb = str2double(regexp(s, 'VmPeak:\s*(\d+)', 'tokens', 'once'){1});
end
