function test_chebyshev_accuracy(module_dir)
  % The accuracy table in the help of every Chebyshev module is the one
  % chebyshev_accuracy measures, within a factor of 2 per row. Prints the
  % measured table as the help block (config/help_common.m.in) holds it, to
  % paste there when it moves.
  files = [dir(fullfile(module_dir, 'orthoeval*.m')); dir(fullfile(module_dir, 'orthocoef*.m'))];
  assert(~isempty(files), 'no Chebyshev help files in %s', module_dir);
  tables = {};
  for i = 1:numel(files)
    text = fileread(fullfile(module_dir, files(i).name));
    block = regexp(text, 'coefficients per axis\s+largest error\n((%\s+\d+\s+\S+\n)+)', 'tokens', 'once');
    assert(~isempty(block), '%s: no accuracy table', files(i).name);
    rows = sscanf(strrep(block{1}, '%', ''), '%f');
    tables{end + 1} = reshape(rows, 2, [])';
  end
  shown = tables{1};
  for i = 2:numel(tables)
    assert(isequal(tables{i}, shown), '%s: another accuracy table', files(i).name);
  end
  [counts, errors] = chebyshev_accuracy(shown(:, 1)');
  for i = 1:numel(counts)
    printf('%%                %2d                %.1e\n', counts(i), errors(i));
  end
  ratio = errors(:) ./ shown(:, 2);
  bad = find(ratio > 2 | ratio < 0.5);
  if ~isempty(bad)
    error('help: %d coefficients per axis shows %.1e, measured %.1e', ...
          counts(bad(1)), shown(bad(1), 2), errors(bad(1)));
  end
  printf('the accuracy table of %d help files is the one measured\n', numel(files));
end
