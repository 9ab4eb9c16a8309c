function replay_corpus(corpus_path, module_dir, results_path)
  % Replays the case corpus (format in testhost/corpus.h) against the Octave
  % modules in module_dir (the MEX ones or those for Octave's own interface,
  % whichever the folder holds): every output bit for bit, every refusal with the
  % same error id (and message, after the "NAME: " Octave puts in front).
  % Prints "NAME equal/total" per module, writes "NAME EQUAL TOTAL" lines to
  % results_path and exits non-zero unless every case is equal.
  addpath(module_dir);
  f = fopen(corpus_path, 'r', 'ieee-le');
  if f < 0
    error('cannot open %s', corpus_path);
  end
  if ~strcmp(fread(f, [1 8], 'uint8=>char'), 'GMXCORP1')
    error('%s is not a case corpus', corpus_path);
  end
  count = u32(f);
  names = {};
  equal = [];
  total = [];
  mismatches = 0;
  message_notes = 0;
  for i = 1:count
    c = read_case(f);
    j = find(strcmp(names, c.module));
    if isempty(j)
      % The module itself, not one of the same name from elsewhere on the path.
      [loaded_from, ~, ext] = fileparts(which(c.module));
      if ~strcmp(loaded_from, module_dir)
        error('%s is loaded from %s, not from %s', c.module, which(c.module), module_dir);
      end
      if isempty(names)
        printf('the modules of %s, as NAME%s\n', module_dir, ext);
      end
      names{end + 1} = c.module;
      equal(end + 1) = 0;
      total(end + 1) = 0;
      j = numel(names);
    end
    [same, why, note] = replay(c);
    total(j) = total(j) + 1;
    equal(j) = equal(j) + same;
    message_notes = message_notes + note;
    if ~same
      mismatches = mismatches + 1;
      if mismatches <= 20
        printf('DIFFERS %s case %d: %s\n', c.module, total(j), why);
      end
    end
  end
  fclose(f);
  out = fopen(results_path, 'w');
  for j = 1:numel(names)
    printf('  %-16s %d/%d\n', names{j}, equal(j), total(j));
    fprintf(out, '%s %d %d\n', names{j}, equal(j), total(j));
  end
  fclose(out);
  printf('%d modules, %d of %d cases equal bit for bit in Octave', numel(names), sum(equal), sum(total));
  printf(' (%d refusals with another message)\n', message_notes);
  exit(sum(equal) ~= sum(total) || sum(total) == 0);
end

function [same, why, note] = replay(c)
  same = false;
  why = '';
  note = 0;
  in = cellfun(@make_input, c.inputs, 'UniformOutput', false);
  slots = max(c.nlhs, 1);
  out = cell(1, slots);
  try
    if c.nlhs == 0
      feval(c.module, in{:});
      out{1} = ans;
    else
      [out{1:slots}] = feval(c.module, in{:});
    end
    ok = true;
  catch err
    ok = false;
  end
  if ok ~= c.ok
    if c.ok
      why = sprintf('refused (%s) where it should compute', err.identifier);
    else
      why = sprintf('computed where it should refuse with %s', c.error_id);
    end
    return;
  end
  if ~ok
    if ~strcmp(err.identifier, c.error_id)
      why = sprintf('error id %s, expected %s', err.identifier, c.error_id);
      return;
    end
    same = true;
    note = ~strcmp(err.message, [c.module ': ' c.error_message]);
    return;
  end
  for k = 1:slots
    e = c.outputs{k};
    if isempty(e)
      continue;  % a slot the module left empty: Octave shows nothing there
    end
    g = out{k};
    if ~isa(g, 'double') || ~isreal(g) || issparse(g)
      why = sprintf('output %d is not a real double array', k);
      return;
    end
    if ~isequal(size(g), listed(e.dims))
      why = sprintf('output %d has dimensions %s, expected %s', k, mat2str(size(g)), mat2str(listed(e.dims)));
      return;
    end
    expected = zeros(numel(g), 1, 'uint64');
    expected(1:numel(e.bits)) = e.bits;
    bad = find(typecast(g(:), 'uint64') ~= expected, 1);
    if ~isempty(bad)
      why = sprintf('output %d value %d: %.17g (%s) expected, %.17g (%s) got', k, bad, ...
                    typecast(expected(bad), 'double'), dec2hex(expected(bad), 16), ...
                    g(bad), dec2hex(typecast(g(bad), 'uint64'), 16));
      return;
    end
  end
  same = true;
end

% The host lists no trailing extents of 1 beyond the second, and at least two.
function d = listed(d)
  d = double(d(:)');
  while numel(d) > 2 && d(end) == 1
    d(end) = [];
  end
  d = [d, ones(1, 2 - numel(d))];
end

function a = make_input(x)
  d = listed(x.dims);
  if x.sparse
    a = sparse(d(1), d(2));
  elseif x.complex
    a = complex(zeros(d));
  else
    switch x.class_id
      case 1, a = cell(d);
      case 3, a = false(d);
      case 4, a = char(zeros(d));
      case 7, a = zeros(d, 'single');
      case 12, a = zeros(d, 'int32');
      otherwise
        a = zeros(d);
        a(1:numel(x.bits)) = typecast(x.bits, 'double');
    end
  end
end

function c = read_case(f)
  c.module = str(f);
  c.nlhs = double(fread(f, 1, 'int32=>int32'));
  n = u32(f);
  c.inputs = cell(1, n);
  for i = 1:n
    c.inputs{i} = read_array(f);
  end
  c.ok = u32(f) ~= 0;
  c.error_id = str(f);
  c.error_message = str(f);
  n = u32(f);
  c.outputs = cell(1, n);
  for i = 1:n
    if u32(f) ~= 0
      c.outputs{i} = read_array(f);
    end
  end
end

function a = read_array(f)
  a.class_id = double(fread(f, 1, 'int32=>int32'));
  flags = u32(f);
  a.complex = bitand(flags, 1) ~= 0;
  a.sparse = bitand(flags, 2) ~= 0;
  a.dims = double(fread(f, u32(f), 'int32=>int32'))';
  a.bits = fread(f, u32(f), '*uint64');
end

function n = u32(f)
  n = double(fread(f, 1, 'uint32=>uint32'));
end

function s = str(f)
  s = fread(f, [1 u32(f)], 'uint8=>char');
end
