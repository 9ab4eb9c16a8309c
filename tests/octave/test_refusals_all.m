function test_refusals_all()
  % Every refusal of every family in the real host. Each fault is put into a
  % valid call of every module of config/modules.table it applies to, at
  % every position it applies to (the roles and readings of its inputs as its
  % family's signature gives them, through modules.tsv): the call must raise NAME:reason, leave the
  % caller's output variables as they were, and Octave must go on to compute
  % the next call. Octave's sizes are 64-bit, so extents past 2^31 - 1 are
  % tried here as they are (zeros(0, 3e9)). Failed allocations cannot be
  % forced in Octave; the emulated host's tests refuse every allocation.
  % Prints the refused calls checked, reason by family.
  reasons = {'notEnoughInputs', 'tooManyOutputs', 'notRealDouble', 'gridTooShort', ...
             'arrayTooShort', 'emptyInput', 'sizeTooLarge', 'badOrder', 'orderTooHigh', ...
             'tooManyCoefficients', 'gridNotMonotone', 'badCount', 'badInterval', ...
             'badDimensions', 'badShape', 'lengthMismatch'};
  families = {'gridlin', 'gridlind', 'gridlinr', 'orthoeval', 'orthocoef', 'cheb'};
  counts = zeros(numel(reasons), numel(families));
  computed = zeros(1, numel(families));
  mods = modules_of();
  for i = 1:numel(mods)
    m = mods(i);
    if exist(m.name) ~= 3  % not built here
      continue;
    end
    fam = find(strcmp(families, m.family));
    args = valid_call(m);
    assert(numel(args) == m.inputs, '%s: the valid call has %d inputs, %d are read', ...
           m.name, numel(args), m.inputs);
    check_computes(m, args, m.K, 'the valid call');
    check_computes(m, [args, {{1}, 'abc', int8(3), struct('a', 1)}], m.K, 'extra inputs');
    feval(m.name, args{:});  % no output asked for: the first one is made
    computed(fam) = computed(fam) + 3;
    faults = faults_for(m, args);
    for f = faults
      check_refused(m, f.args, f.nout, f.reason, f.what);
      r = find(strcmp(reasons, f.reason));
      counts(r, fam) = counts(r, fam) + 1;
    end
    check_computes(m, args, m.K, 'the valid call after the refusals');
  end
  printf('        refused calls checked in Octave, by reason and family:\n');
  printf('        %-20s%s\n', '', sprintf('%11s', families{:}));
  for r = 1:numel(reasons)
    cells = arrayfun(@(n) ifelse_count(n), counts(r, :), 'UniformOutput', false);
    printf('        %-20s%s\n', reasons{r}, sprintf('%11s', cells{:}));
  end
  printf('        %-20s%s\n', '(computed)', sprintf('%11d', computed));
  assert(sum(counts(:)) > 0);
end

function s = ifelse_count(n)
  if n == 0
    s = '-';
  else
    s = sprintf('%d', n);
  end
end

% A small valid call of module m, its inputs in the order of its signature.
function args = valid_call(m)
  D = m.D; K = m.K;
  args = {};
  switch m.family
    case {'gridlin', 'gridlind', 'gridlinr'}
      M = str2double(m.Q);
      for d = 1:D, args{end + 1} = [0 1 2]; end
      for i = 1:D - M, args{end + 1} = 0.5; end
      for j = 1:M, args{end + 1} = [0.25; 1; 1.75]; end
      for k = 1:K, args{end + 1} = reshape(1:3^D, [3 * ones(1, D), 1]) * k; end
    case 'orthoeval'
      [C, E] = chebyshev_tables(3);
      for d = 1:D, args{end + 1} = [0 1]; end
      if strcmp(m.Q, 'F')
        for d = 1:D, args{end + 1} = 0.25 * d * ones([2 * ones(1, D + 1), 1]); end
      else
        M = str2double(m.Q);
        for i = 1:D - M, args{end + 1} = 0.3; end
        for j = 1:M, args{end + 1} = [0.1; 0.5; 0.9]; end
      end
      for k = 1:K, args{end + 1} = reshape(1:2^D, [2 * ones(1, D), 1]) / k; end
      args(end + 1:end + 2) = {C, E};
    case 'orthocoef'
      [C, E, X] = chebyshev_tables(3);
      for d = 1:D, args{end + 1} = 1; end
      for k = 1:K, args{end + 1} = reshape(1:2^D, [2 * ones(1, D), 1]) * k; end
      args(end + 1:end + 3) = {C, E, X};
    case 'cheb'  % one dimension (the table leaves D to the inputs)
      switch m.Q
        case 'p', args = {5, 0, 2};
        case 'f', args = {exp(chebpoints(6, 0, 1)), 0, 1};
        otherwise, args = {[1; 0.5; 0.25], 0, 1, [0.2; 0.7]};
      end
  end
end

% The first `count` extents of x (1 past its dimensions), then an extent of 0.
function z = empty_after(x, count)
  e = size(x);
  e(end + 1:count) = 1;
  z = zeros([e(1:count), 0]);
end

function f = fault(reason, what, args, nout)
  f = struct('reason', reason, 'what', what, 'args', {args}, 'nout', nout);
end

function faults = faults_for(m, args)
  D = m.D; K = m.K; R = numel(args);
  roles = m.roles; readings = m.readings;
  at = @(role) find(strcmp(roles, role), 1);  % the first input of a role
  faults = struct('reason', {}, 'what', {}, 'args', {}, 'nout', {});
  with = @(k, v) [args(1:k - 1), {v}, args(k + 1:end)];
  for n = 0:R - 1
    faults(end + 1) = fault('notEnoughInputs', sprintf('%d inputs', n), args(1:n), K);
  end
  faults(end + 1) = fault('tooManyOutputs', 'K + 1 outputs', args, K + 1);
  for k = 1:R
    x = args{k};
    others = {single(x), int8(x), uint8(x), int16(x), uint16(x), int32(x), uint32(x), ...
              int64(x), uint64(x), x ~= 0, repmat('a', size(x)), {x}, struct('a', x), ...
              complex(x, ones(size(x))), @sin};
    if ismatrix(x), others{end + 1} = sparse(x); end
    for o = others
      faults(end + 1) = fault('notRealDouble', sprintf('input %d as %s', k, class(o{1})), with(k, o{1}), K);
    end
  end
  for k = 1:R
    x = args{k};
    reading = readings{k};
    if strcmp(reading, 'columns')  % grid vectors
      faults(end + 1) = fault('arrayTooShort', sprintf('input %d 0 x n', k), with(k, zeros(0, numel(x))), K);
      faults(end + 1) = fault('gridTooShort', sprintf('input %d a column', k), with(k, x(:)), K);
      faults(end + 1) = fault('gridTooShort', sprintf('input %d one node', k), with(k, 1), K);
      faults(end + 1) = fault('gridTooShort', sprintf('input %d no node', k), with(k, zeros(1, 0)), K);
      if any(strcmp(m.refusals, 'gridNotMonotone'))
        for g = {[0 0 2], [0 NaN 2], [NaN 1 2], [0 2 1], [2 1 1.5]}
          faults(end + 1) = fault('gridNotMonotone', sprintf('input %d = %s', k, mat2str(g{1})), with(k, g{1}), K);
        end
      end
    elseif strcmp(roles{k}, 'query vector')
      faults(end + 1) = fault('arrayTooShort', sprintf('input %d m x 0', k), with(k, zeros(rows(x), 0)), K);
    elseif strcmp(reading, 'value')  % scalar coordinates and orders
      for e = {[], zeros(1, 0), zeros(0, 3)}
        faults(end + 1) = fault('emptyInput', sprintf('input %d empty', k), with(k, e{1}), K);
      end
    elseif strcmp(m.family, 'cheb')  % sizes from the arrays themselves: faults below
    elseif strncmp(reading, 'leading:', 8)  % the sizes it sets, then an extent of 0
      faults(end + 1) = fault('arrayTooShort', sprintf('input %d extent 0 after those read', k), ...
                              with(k, empty_after(x, str2double(reading(9:end)))), K);
    else  % derived
      faults(end + 1) = fault('arrayTooShort', sprintf('input %d one value short', k), with(k, x(1:end - 1)), K);
    end
  end
  % Sizes past 32 bits: 64-bit extents as they are, lengths of separate
  % inputs whose product overflows, extents of an array with no elements.
  queries = find(strcmp(roles, 'query vector'));
  for q = queries
    faults(end + 1) = fault('sizeTooLarge', 'a query of 3e9 rows', with(q, zeros(3e9, 0)), K);
  end
  if numel(queries) == 2
    a = with(queries(1), zeros(65536, 1));
    a{queries(2)} = zeros(32769, 1);
    faults(end + 1) = fault('sizeTooLarge', 'a query grid of 65536 x 32769', a, K);
  end
  switch m.family
    case 'cheb'
      if strcmp(m.Q, 'p')
        for n = [0 -1 2.5 NaN Inf 2147483648]
          faults(end + 1) = fault('badCount', sprintf('n = %g', n), with(1, n), K);
        end
        for b = [0 NaN Inf]
          faults(end + 1) = fault('badInterval', sprintf('b = %g', b), with(3, b), K);
        end
      else
        for a = {[], [0 0], zeros(1, 6)}
          faults(end + 1) = fault('badDimensions', sprintf('lower ends %s', mat2str(a{1})), with(2, a{1}), K);
        end
        for b = [0 NaN -Inf]
          faults(end + 1) = fault('badInterval', sprintf('b = %g', b), with(3, b), K);
        end
        faults(end + 1) = fault('badShape', 'a matrix for one dimension', with(1, ones(3, 2)), K);
        faults(end + 1) = fault('badShape', 'an empty array', with(1, zeros(0, 1)), K);
        if ~strcmp(m.Q, 'f')
          two = [args(1), {[0 0], [1 1], [0.2; 0.7]}];
          if strcmp(m.Q, 'v')
            faults(end + 1) = fault('lengthMismatch', 'coordinates of 2 and 3 values', ...
                                    [two, {[0.1; 0.2; 0.3]}], K);
          else
            faults(end + 1) = fault('sizeTooLarge', 'a grid of 65536 x 32769', ...
                                    [two(1:3), {zeros(65536, 1), zeros(32769, 1)}], K);
          end
        end
      end
    case {'gridlin', 'gridlind', 'gridlinr'}
      g = at('grid vector');
      faults(end + 1) = fault('sizeTooLarge', 'a grid of 3e9 columns', with(g, zeros(0, 3e9)), K);
      a = with(g, 0:46340);
      a{g + 1} = 0:46340;
      faults(end + 1) = fault('sizeTooLarge', 'grids of 46341 x 46341 nodes', a, K);
    case 'orthoeval'
      faults(end + 1) = fault('sizeTooLarge', 'weight extents 65536 x 65536', ...
                              with(at('weight array'), zeros([65536 65536 ones(1, D - 2) 0])), K);
      faults(end + 1) = fault('sizeTooLarge', 'a coefficient table of 65536 x 65536', ...
                              with(at('coefficient table'), zeros(65536, 65536, 0)), K);
      faults(end + 1) = fault('sizeTooLarge', 'a coefficient table of 3e9 rows', ...
                              with(at('coefficient table'), zeros(3e9, 0)), K);
      if strcmp(m.Q, 'F')
        faults(end + 1) = fault('sizeTooLarge', 'coordinate extents 65536 x 65536', ...
                                with(at('coordinate array'), zeros([65536 65536 ones(1, D - 1) 0])), K);
      end
    case 'orthocoef'
      f1 = at('node array');
      faults(end + 1) = fault('sizeTooLarge', 'node extents 65536 x 65536', ...
                              with(f1, zeros([65536 65536 ones(1, D - 2) 0])), K);
      faults(end + 1) = fault('sizeTooLarge', 'a node array of 2147483647 x 0', with(f1, zeros(2147483647, 0)), K);
      faults(end + 1) = fault('sizeTooLarge', 'a node array of 3e9 x 0', with(f1, zeros(3e9, 0)), K);
      a = args;
      a(f1:f1 + K - 1) = {zeros(46341, 1)};
      faults(end + 1) = fault('sizeTooLarge', 'tables of 46342 x 46342', a, K);
      if D >= 3  % n = T in every dimension: T^D weights
        T = [0 0 1291 216 75](D);
        a = [num2cell((T - 1) * ones(1, D)), repmat({zeros(T - 1, 1)}, 1, K), repmat({zeros(T)}, 1, 3)];
        faults(end + 1) = fault('sizeTooLarge', 'weights past 2^31 - 1', a, K);
      end
      T = 3;  % node arrays of 2 x ... x 2
      for d = find(strcmp(roles, 'order'))
        for order = [NaN Inf -Inf -2 -2.5 -1e300 2147483647 3e9]
          faults(end + 1) = fault('badOrder', sprintf('input %d = %g', d, order), with(d, order), K);
        end
        for order = [T, T + 0.5, 2147483646]
          faults(end + 1) = fault('orderTooHigh', sprintf('input %d = %g', d, order), with(d, order), K);
        end
      end
  end
  if strcmp(m.family, 'orthoeval')  % weight extents 2: tables of 1 row or 1 column are too small
    c = at('coefficient table'); e = at('exponent table');
    C = args{c}; E = args{e};
    a = args; a([c e]) = {C(1, :), E(1, :)};
    faults(end + 1) = fault('tooManyCoefficients', 'tables of one row', a, K);
    a = args; a([c e]) = {C(:, 1), E(:, 1)};
    faults(end + 1) = fault('tooManyCoefficients', 'tables of one column', a, K);
  end
end

function check_computes(m, args, nout, what)
  outs = cell(1, nout);
  [outs{:}] = feval(m.name, args{:});
  for k = 1:nout
    assert(isa(outs{k}, 'double') && isreal(outs{k}), '%s %s: output %d', m.name, what, k);
  end
end

function check_refused(m, args, nout, reason, what)
  outs = repmat({'untouched'}, 1, nout);
  try
    [outs{:}] = feval(m.name, args{:});
  catch err
    if ~strcmp(err.identifier, [m.name ':' reason])
      error('%s, %s: expected %s:%s, got %s (%s)', m.name, what, m.name, reason, ...
            err.identifier, err.message);
    end
    if ~all(strcmp(outs, 'untouched'))
      error('%s, %s: an output variable was assigned', m.name, what);
    end
    return;
  end
  error('%s, %s: computed, expected %s', m.name, what, reason);
end
