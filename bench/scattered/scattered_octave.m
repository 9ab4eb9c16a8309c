function scattered_octave(module_dir, repeats)
  % gridinterpn against Octave's interpn at 10^6 random points on a 50 x 80
  % grid, a 30^3 grid and a 12^5 grid, equally spaced (the arithmetic rule)
  % and not (the search): the best of `repeats` runs per figure, and the
  % ratio. Run from the source tree: octave-cli --eval
  % "addpath('bench/scattered'); scattered_octave('build/cmake/bench/octave', 3)"
  addpath(module_dir);
  addpath(fullfile(fileparts(mfilename('fullpath')), '..', '..', 'gridpts'));
  if nargin < 2, repeats = 3; end
  rand('seed', 1);
  shapes = {[50 80], [30 30 30], 12 * ones(1, 5)};
  printf('%-44s %10s %10s %7s\n', 'figure', 'gridinterpn', 'interpn', 'ratio');
  for s = 1:numel(shapes)
    shape = shapes{s};
    D = numel(shape);
    for uniform = [false true]
      g = cell(1, D);
      for d = 1:D
        if uniform
          g{d} = linspace(0, 1, shape(d));
        else
          g{d} = cumsum(0.5 + rand(1, shape(d))) / shape(d);
        end
      end
      V = rand(shape);
      n = 1e6;
      xq = cell(1, D);
      for d = 1:D
        xq{d} = g{d}(1) + (g{d}(end) - g{d}(1)) * rand(n, 1);
      end
      ours = best(@() gridinterpn(g{:}, V, xq{:}), repeats) / n;
      theirs = best(@() interpn(g{:}, V, xq{:}), repeats) / n;
      rules = {'any spacing', 'equally spaced'};
      printf('gridinterpn %-14s %-15s N = 1e6  %8.1fns %8.1fns %6.1fx\n', ...
             strjoin(arrayfun(@num2str, shape, 'UniformOutput', false), 'x'), rules{uniform + 1}, ...
             ours * 1e9, theirs * 1e9, theirs / ours);
    end
  end
end

function t = best(f, repeats)
  t = inf;
  for r = 1:repeats
    tic; f(); t = min(t, toc);
  end
end
