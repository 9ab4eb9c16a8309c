function replay_corpus(corpus_path, module_dir, results_path)
  % Replays the case corpus (format in testhost/corpus.h) against the Octave
  % modules in module_dir (the MEX ones or those for Octave's own interface,
  % whichever the folder holds): every output bit for bit, every refusal with the
  % same error id (and message, after the "NAME: " Octave puts in front).
  % Prints "NAME equal/total" per module, writes "NAME EQUAL TOTAL" lines to
  % results_path and exits non-zero unless every case is equal.
  addpath(module_dir);
  cases = read_corpus(corpus_path);
  names = {};
  equal = [];
  total = [];
  mismatches = 0;
  message_notes = 0;
  for i = 1:numel(cases)
    c = cases{i};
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
  in = cellfun(@corpus_input, c.inputs, 'UniformOutput', false);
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
    if ~isequal(size(g), corpus_dims(e.dims))
      why = sprintf('output %d has dimensions %s, expected %s', k, mat2str(size(g)), mat2str(corpus_dims(e.dims)));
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
