function run_all(module_dir, modules_tsv, skipped)
  % Runs every test_*.m here against the modules in module_dir, but those
  % named in the cell array `skipped`; prints a summary line and exits
  % non-zero if any test failed. modules_tsv is the build's description of
  % every module (read by modules_of).
  if nargin < 3, skipped = {}; end
  addpath(module_dir);
  setenv('GRIDMEX_MODULES_TSV', modules_tsv);
  here = fileparts(mfilename('fullpath'));
  addpath(fullfile(here, '..', '..', 'examples'));   % chebyshev_tables
  files = dir(fullfile(fileparts(mfilename('fullpath')), 'test_*.m'));
  passed = 0; failed = 0;
  for i = 1:numel(files)
    [~, name] = fileparts(files(i).name);
    if any(strcmp(name, skipped)), continue; end
    try
      feval(name);
      passed = passed + 1;
      printf('  ok    %s\n', name);
    catch err
      failed = failed + 1;
      printf('  FAIL  %s: %s\n', name, err.message);
    end
  end
  printf('%d passed, %d failed\n', passed, failed);
  exit(failed > 0);
end
