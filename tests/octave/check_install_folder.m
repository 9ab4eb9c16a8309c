function check_install_folder(cmake, tree)
  % `cmake --install` of the build tree into a temporary folder: every module
  % there as NAME.mex and NAME.oct beside its help, Octave calling the .oct,
  % and the .oct and the .mex giving the same bits. Exits non-zero on a fault.
  folder = tempname();
  failed = 0;
  unwind_protect
    [status, out] = system(sprintf('"%s" --install "%s" --prefix "%s"', cmake, tree, folder));
    if status ~= 0
      error('cmake --install failed:\n%s', out);
    end
    help_files = dir(fullfile(folder, '*.m'));
    names = setdiff(strrep({help_files.name}, '.m', ''), {'Contents', 'chebyshev_tables', 'gridinterpn'});
    for i = 1:numel(names)
      for ext = {'.mex', '.oct'}
        if ~exist(fullfile(folder, [names{i} ext{1}]), 'file')
          printf('  FAIL  %s%s is not installed\n', names{i}, ext{1});
          failed = failed + 1;
        end
      end
    end
    addpath(folder);
    V = [1 4; 2 5; 3 6];
    for name = {'gridlin211', 'gridlin211d', 'gridlinr211'}
      if ~strcmp(which(name{1}), fullfile(folder, [name{1} '.oct']))
        printf('  FAIL  %s is %s, not the installed .oct\n', name{1}, which(name{1}));
        failed = failed + 1;
      end
      from_oct = feval(name{1}, [0 1 2], [0 10], 0.5, [5; 10; 17], V);
      % The .mex alone: the .oct removed from the folder for the call.
      movefile(fullfile(folder, [name{1} '.oct']), [folder '.oct']);
      clear(name{1});
      rehash();
      from_mex = feval(name{1}, [0 1 2], [0 10], 0.5, [5; 10; 17], V);
      calls_mex = strcmp(which(name{1}), fullfile(folder, [name{1} '.mex']));
      movefile([folder '.oct'], fullfile(folder, [name{1} '.oct']));
      clear(name{1});
      rehash();
      if ~calls_mex || ~isequal(typecast(from_oct, 'uint64'), typecast(from_mex, 'uint64'))
        printf('  FAIL  %s: the installed .oct and .mex differ\n', name{1});
        failed = failed + 1;
      end
    end
    printf('%d modules installed in both forms, %d faults\n', numel(names), failed);
  unwind_protect_cleanup
    confirm_recursive_rmdir(false, 'local');
    if exist(folder, 'dir'), rmdir(folder, 's'); end
  end_unwind_protect
  exit(failed > 0);
end
