function test_refusals_all()
  % Every refusal of every family in the real host, by replaying the refusal
  % corpus that make_corpus writes (GRIDMEX_REFUSAL_CORPUS): for each module
  % of this build, a valid base call and every fault of the refusal matrix put
  % into it (tests/registry/refusal_faults.h), with the emulated host's
  % outcome. Each refused call must raise the same NAME:reason and leave the
  % caller's output variables as they were; each valid one must compute; and
  % Octave must go on to compute the module's base call after all of them.
  % Octave's sizes are 64-bit, so every input whose extents set a size (its
  % reading in modules.tsv: columns, rows or leading) is also tried with an
  % extent of 3e9, which must be refused as sizeTooLarge. Failed allocations
  % cannot be forced in Octave; the emulated host's tests refuse every
  % allocation. Prints the refused calls checked, reason by family.
  here = fileparts(mfilename('fullpath'));
  addpath(fullfile(here, '..', 'parity'));  % read_corpus, corpus_input
  file = getenv('GRIDMEX_REFUSAL_CORPUS');
  assert(~isempty(file), 'GRIDMEX_REFUSAL_CORPUS names no refusal corpus (made by make_corpus)');
  cases = read_corpus(file);
  mods = modules_of();
  families = unique({mods.family}, 'stable');
  reasons = {};
  counts = zeros(0, numel(families));
  computed = zeros(1, numel(families));
  base = struct();  % module name -> the inputs of its base call
  for i = 1:numel(cases)
    c = cases{i};
    if exist(c.module) ~= 3  % not built here
      continue;
    end
    m = mods(strcmp({mods.name}, c.module));
    fam = find(strcmp(families, m.family));
    args = cellfun(@corpus_input, c.inputs, 'UniformOutput', false);
    if c.ok
      check_computes(c.module, args, c.nlhs, sprintf('case %d', i));
      computed(fam) = computed(fam) + 1;
      if ~isfield(base, c.module)
        base.(c.module) = args;
      end
      continue;
    end
    reason = c.error_id(numel(c.module) + 2:end);
    check_refused(c.module, args, max(c.nlhs, 1), reason, sprintf('case %d', i));
    [reasons, counts] = count(reasons, counts, reason, fam);
  end
  for i = 1:numel(mods)
    m = mods(i);
    if ~isfield(base, m.name)
      continue;
    end
    args = base.(m.name);
    fam = find(strcmp(families, m.family));
    for k = 1:m.inputs
      reading = m.readings{k};
      if strcmp(reading, 'columns')
        huge = zeros(0, 3e9);
      elseif strcmp(reading, 'rows') || strncmp(reading, 'leading:', 8)
        huge = zeros(3e9, 0);
      else
        continue;
      end
      a = args;
      a{k} = huge;
      check_refused(m.name, a, m.K, 'sizeTooLarge', sprintf('input %d with an extent of 3e9', k));
      [reasons, counts] = count(reasons, counts, 'sizeTooLarge', fam);
    end
    check_computes(m.name, args, m.K, 'the base call after the refusals');
  end
  printf('        refused calls checked in Octave, by reason and family:\n');
  printf('        %-20s%s\n', '', sprintf('%11s', families{:}));
  for r = 1:numel(reasons)
    cells = arrayfun(@shown, counts(r, :), 'UniformOutput', false);
    printf('        %-20s%s\n', reasons{r}, sprintf('%11s', cells{:}));
  end
  printf('        %-20s%s\n', '(computed)', sprintf('%11d', computed));
  assert(sum(counts(:)) > 0, 'no refused call was checked');
end

function [reasons, counts] = count(reasons, counts, reason, fam)
  r = find(strcmp(reasons, reason));
  if isempty(r)
    reasons{end + 1} = reason;
    counts(end + 1, :) = 0;
    r = numel(reasons);
  end
  counts(r, fam) = counts(r, fam) + 1;
end

function s = shown(n)
  if n == 0
    s = '-';
  else
    s = sprintf('%d', n);
  end
end

function check_computes(name, args, nout, what)
  outs = cell(1, max(nout, 1));
  if nout == 0
    feval(name, args{:});  % no output asked for: the first one is made
    return;
  end
  [outs{:}] = feval(name, args{:});
  for k = 1:nout
    assert(isa(outs{k}, 'double') && isreal(outs{k}), '%s %s: output %d', name, what, k);
  end
end

function check_refused(name, args, nout, reason, what)
  outs = repmat({'untouched'}, 1, nout);
  try
    [outs{:}] = feval(name, args{:});
  catch err
    if ~strcmp(err.identifier, [name ':' reason])
      error('%s, %s: expected %s:%s, got %s (%s)', name, what, name, reason, ...
            err.identifier, err.message);
    end
    if ~all(strcmp(outs, 'untouched'))
      error('%s, %s: an output variable was assigned', name, what);
    end
    return;
  end
  error('%s, %s: computed, expected %s', name, what, reason);
end
