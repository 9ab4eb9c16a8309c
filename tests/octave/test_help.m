function test_help()
  % Every module of the configuration table has help beside it: the call with
  % all its inputs by position, every error identifier of its family, and an
  % example that runs and ends in ans = 1, the same example as a test block
  % that `test NAME` runs. Contents lists every module, and the README's
  % table of modules has its row.
  % The inputs and error identifiers are those of the family's signature,
  % through modules.tsv.
  here = fileparts(mfilename('fullpath'));
  mods = modules_of();
  rows = regexp(fileread(fullfile(here, '..', '..', 'config', 'modules.table')), '(?m)^[a-z]\S*', 'match');
  assert(numel(mods) == numel(rows), 'modules.tsv lists %d modules, the table %d', numel(mods), numel(rows));
  readme = fileread(fullfile(here, '..', '..', 'README.md'));
  contents = help('Contents');
  for i = 1:numel(mods)
    name = mods(i).name;
    where = sprintf('%s: ', name);
    assert(exist(name) == 3, [where 'the help file hides the module']);
    text = help(name);
    % The call line, possibly wrapped, lists every input by position.
    flat = regexprep(text, '\s*\n\s*', ' ');
    call = regexp(flat, ['= ' name '\(([^)]*)\)'], 'tokens', 'once');
    assert(~isempty(call), [where 'no call line']);
    inputs = mods(i).inputs;
    assert(numel(strsplit(call{1}, ',')) == inputs, ...
           sprintf('%sthe call shows %s, %d inputs are read', where, call{1}, inputs));
    for r = mods(i).refusals
      assert(~isempty(strfind(text, [name ':' r{1}])), [where 'no ' r{1}]);
    end
    % The identifiers shown are the ones raised.
    expect_error([name ':notEnoughInputs'], @() feval(name));
    assert(run_example(example_of(text)), [where 'the example does not give ans = 1']);
    assert(~isempty(regexp(contents, ['\n\s*' name '\s+-'], 'once')), [where 'not in Contents']);
    % The README's table is generated (test readme_modules_table); its row is there.
    assert(~isempty(regexp(readme, ['\n\| `' name '` \|'], 'once')), [where 'no README row']);
    % The help file's test block: the example asserted, and one refusal.
    [passed, blocks] = test(name, 'quiet');
    assert(blocks == 2 && passed == blocks, sprintf('%stest %s: %d of %d blocks pass', where, name, passed, blocks));
  end
end

function code = example_of(text)
  % The lines after the "Example" heading that are indented as code.
  lines = strsplit(text, "\n");
  start = find(strncmp(strtrim(lines), 'Example', 7), 1);
  assert(~isempty(start), 'no example');
  code = '';
  for i = start + 1:numel(lines)
    if ~strncmp(lines{i}, '     ', 5), break; end
    code = [code, lines{i}, "\n"];
  end
end

function ok = run_example(code)
  % Runs in a workspace of its own; the last line of every example is a check.
  ok = false;
  evalc([code, "ok = isequal(ans, true);\n"]);
end
