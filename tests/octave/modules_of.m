function mods = modules_of()
  % Every module of config/modules.table as the build describes it in
  % modules.tsv (its columns: config/describe_modules.cpp): name, family, D,
  % K, Q, builds, inputs, outputs, and per input read its role and reading,
  % and every refusal id.
  file = getenv('GRIDMEX_MODULES_TSV');
  assert(~isempty(file), 'GRIDMEX_MODULES_TSV names no modules.tsv (run the tests with run_all)');
  mods = struct('name', {}, 'family', {}, 'D', {}, 'K', {}, 'Q', {}, 'builds', {}, ...
                'inputs', {}, 'outputs', {}, 'roles', {}, 'readings', {}, 'refusals', {});
  for line = strsplit(fileread(file), "\n")
    f = strsplit(line{1}, "\t");
    if isempty(line{1}) || line{1}(1) == '#', continue; end
    mods(end + 1) = struct('name', f{1}, 'family', f{2}, 'D', str2double(f{3}), ...
                           'K', str2double(f{4}), 'Q', f{5}, 'builds', f{6}, ...
                           'inputs', str2double(f{7}), 'outputs', str2double(f{8}), ...
                           'roles', {strsplit(f{10}, ',')}, 'readings', {strsplit(f{11}, ',')}, ...
                           'refusals', {strsplit(f{12}, ',')});
  end
end
