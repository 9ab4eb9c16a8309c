% demo.m - three small workflows with the modules, printing short tables and
% writing PNG figures to build/demo/:
%   1. a stochastic growth model solved by value-function iteration, with
%      gridlin211 interpolating the expected value in the inner loop;
%   2. a smooth 3-D function interpolated with gridlin321 at 10^6 points;
%   3. a Chebyshev approximation (orthocoef21, then orthoeval211_F) whose error
%      falls as coefficients are added.
% Run from the repository: make demo (or, in Octave or MATLAB, addpath of the
% module folder and run('examples/demo.m')).
% run() works in the folder of this file, where the helper functions are.
here = fileparts(mfilename('fullpath'));
root = fileparts(here);
if exist('gridlin211') ~= 3
  addpath(fullfile(root, 'build', 'octave'));
end
out = fullfile(root, 'build', 'demo');
if ~exist(out, 'dir'), mkdir(out); end
if exist('OCTAVE_VERSION', 'builtin')
  warning('off', 'Octave:gnuplot-graphics');
  graphics_toolkit('gnuplot');     % draws off screen, no display needed
end
set(0, 'defaultfigurevisible', 'off');

figures = {};
figures{end + 1} = demo_growth(out);
fprintf('\n');
figures{end + 1} = demo_interpolation(out);
fprintf('\n');
figures{end + 1} = demo_chebyshev(out);
fprintf('\nFigures:\n');
for i = 1:numel(figures)
  fprintf('  %s\n', strrep(figures{i}, [root filesep], ''));
end
