% Run after `pkg install` and `pkg load gridmex`, with expected_version set
% to the project's version: the package as pkg and ver describe it, one call
% of each family, the .oct that Octave calls and the .mex beside it giving the
% same bits, the help of the installed modules and their test blocks, and the
% refusal identifiers.
% Prints a count of the checks; any failure is an error.
checks = 0;
function_dir = fileparts(which('gridlin332'));
installed = pkg('list');
assert(exist('gridlin332') == 3 && any(cellfun(@(p) strcmp(p.dir, function_dir), installed)), ...
       'gridlin332 is not the module of the installed package');

% pkg list, pkg describe and ver read the installed DESCRIPTION.
listed = pkg('list', 'gridmex');
assert(numel(listed) == 1 && strcmp(listed{1}.version, expected_version), ...
       'pkg list: gridmex is not version %s', expected_version);
assert(listed{1}.loaded, 'pkg list: gridmex is not loaded');
description = evalc('pkg describe -verbose gridmex');
printf('%s', description);
for field = {'Package name:', 'Version:', 'Short description:', 'Status:', 'Depends on:', ...
             'Provides:', 'gridlin332', 'orthocoef21', 'chebyshev_tables'}
  assert(~isempty(strfind(description, field{1})), 'pkg describe: no %s', field{1});
end
assert(~isempty(regexp(description, ['Version:\s*' regexptranslate('escape', expected_version)], 'once')), ...
       'pkg describe: not version %s', expected_version);
versions = ver();
mine = versions(strcmp({versions.Name}, 'gridmex'));
assert(numel(mine) == 1 && strcmp(mine.Version, expected_version), ...
       'ver: no gridmex %s', expected_version);
% Contents.m: the toolbox name, then the version line a host's ver reads.
contents = strsplit(fileread(fullfile(function_dir, 'Contents.m')), "\n");
assert(strncmp(contents{1}, '% gridmex: ', 11), 'Contents.m: line 1 is %s', contents{1});
assert(~isempty(regexp(contents{2}, ['^% Version ' regexptranslate('escape', expected_version) ...
                                     ' \d\d-[A-Z][a-z][a-z]-\d{4}$'], 'once')), ...
       'Contents.m: line 2 is %s', contents{2});
checks = checks + 4;

% gridlin: the worked example, both forms.
V = [1 4; 2 5; 3 6];
assert(isequal(gridlin211([0 1 2], [0 10], 0.5, [5; 10], V), [3; 4.5]));
assert(isequal(gridlin211d([0 1 2], [0 10], 0.5, [5; 10], V), [3; 4.5]));
checks = checks + 2;
% gridlinr: the same node array on the grid 0, 1, 3, whose cells are searched.
assert(isequal(gridlinr211([0 1 3], [0 10], 2, [5; 10], V), [4; 5.5]));
checks = checks + 1;

% orthocoef then orthoeval: a polynomial of degree 2 x 1 comes back to rounding.
[C, E, X] = chebyshev_tables(5);
z = X(4, 1:4)';
F = (1 + z - 2 * z.^2) * (0.5 - z');
W = orthocoef21(2, 1, F, C, E, X);
assert(isequal(size(W), [3 2]));
[QX, QY] = ndgrid(linspace(-1, 1, 7), linspace(-1, 1, 5));
v = orthoeval211_F([-1 1], [-1 1], QX, QY, W, C, E);
assert(max(abs(v(:) - (1 + QX(:) - 2 * QX(:).^2) .* (0.5 - QY(:)))) < 1e-13);
checks = checks + 2;

% Octave calls the .oct of a module whose folder holds its .mex too; the .mex,
% called from a folder holding only it with the package unloaded, gives the
% same bits. One module of each family, on enough points for the kernels'
% vector paths.
q = sin((1:1001)' * 0.37) * 1.2;
G = reshape(cos(1:35), 5, 7);
[QX, QY] = ndgrid(sin(1:41) * 1.01, cos(1:23));
same_call = {'gridlin211',     {0:4, 0:6, 0.7, 3 + 4 * q, G}
             'gridlin211d',    {0:4, 0:6, 0.7, 3 + 4 * q, G}
             'gridlinr211',    {[0 1 3 4 7], 0:6, 0.7, 3 + 4 * q, G}
             'orthocoef21',    {2, 1, F, C, E, X}
             'orthoeval211_F', {[-1 1], [-1 1], QX, QY, W, C, E}};
from_oct = cell(rows(same_call), 1);
for i = 1:rows(same_call)
  name = same_call{i, 1};
  assert(strcmp(which(name), fullfile(function_dir, [name '.oct'])), ...
         '%s is %s, not the .oct of the package', name, which(name));
  from_oct{i} = feval(name, same_call{i, 2}{:});
end
mex_dir = tempname();
mkdir(mex_dir);
for i = 1:rows(same_call)
  copyfile(fullfile(function_dir, [same_call{i, 1} '.mex']), mex_dir);
end
pkg('unload', 'gridmex');
addpath(mex_dir);
for i = 1:rows(same_call)
  name = same_call{i, 1};
  assert(strcmp(which(name), fullfile(mex_dir, [name '.mex'])), '%s is %s, not the .mex', name, which(name));
  from_mex = feval(name, same_call{i, 2}{:});
  assert(isequal(size(from_mex), size(from_oct{i})) && ...
         isequal(typecast(from_mex(:), 'uint64'), typecast(from_oct{i}(:), 'uint64')), ...
         '%s: the .oct and the .mex differ', name);
  checks = checks + 2;
end
rmpath(mex_dir);
confirm_recursive_rmdir(false, 'local');
rmdir(mex_dir, 's');
pkg('load', 'gridmex');

% The help of the installed modules.
for name = {'gridlin332', 'orthoeval211_F', 'orthocoef21', 'gridlin211d'}
  text = help(name{1});
  assert(~isempty(strfind(text, ['= ' name{1} '('])), 'no help for %s', name{1});
  assert(~isempty(strfind(text, [name{1} ':notEnoughInputs'])), 'no error list for %s', name{1});
  checks = checks + 1;
end

% `test NAME` runs the help file's test blocks: its example and a refusal.
for name = {'gridlin332', 'gridlinr211', 'orthoeval211_F', 'orthocoef21'}
  [passed, blocks] = test(name{1}, 'quiet');
  assert(blocks == 2 && passed == blocks, 'test %s: %d of %d blocks pass', name{1}, passed, blocks);
  checks = checks + 1;
end

% A refusal carries the module's identifier.
try
  gridlin332(1);
  error('gridlin332(1) was not refused');
catch err
  assert(strcmp(err.identifier, 'gridlin332:notEnoughInputs'), err.identifier);
end
checks = checks + 1;
printf('installed package in %s: %d checks passed\n', function_dir, checks);
