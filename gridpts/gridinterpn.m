function Vq = gridinterpn(varargin)
% GRIDINTERPN  Multilinear interpolation at any points, with interpn's arguments.
%   Vq = gridinterpn(X1, ..., XD, V, Xq1, ..., XqD)
%   Vq = gridinterpn(V, Xq1, ..., XqD)
%   Vq = gridinterpn(..., method)
%   Vq = gridinterpn(..., method, extrapval)
%
%   Interpolates V, given on the grid of X1, ..., XD (D = 1..5), at the points
%   (Xq1(i), ..., XqD(i)), as interpn does with method "linear", and returns
%   them in an array of the shape of Xq1. It calls the gridpts and gridptsr
%   modules, so that the values are theirs, bit for bit.
%
%   Inputs:
%     X1, ..., XD   grid vectors of size(V, 1), ..., size(V, D) nodes, strictly
%                   increasing or strictly decreasing, or the arrays of ndgrid
%                   of such vectors; without them the grid is 1:size(V, d)
%     V             the values at the nodes: size(V, d) >= 2 in every dimension;
%                   complex values are interpolated as their two parts
%     Xq1, ..., XqD arrays of the same size: the coordinates of the points;
%                   vectors of different sizes span a grid (ndgrid)
%     method        "linear" (also "*linear"), the only one; any other is an
%                   error that names it
%     extrapval     the value of every point outside the grid (one number);
%                   without it NA in Octave, NaN in MATLAB, as interpn gives
%
%   Grid vectors that are all equally spaced (every node within a few units
%   in the last place of X(1) + (i - 1) * (X(2) - X(1))) take the arithmetic
%   rule of gridptsD1 (one division finds a cell); otherwise every dimension
%   takes the search of gridptsrD1. A point with a coordinate below the lowest
%   or above the highest node of its grid is outside; points on the boundary
%   are inside, and a NaN coordinate gives NaN.
%
%   Errors: gridinterpn:badMethod, gridinterpn:badInputs (the arguments do not
%   form a call of interpn), gridinterpn:gridNotMonotone, and the errors of the
%   modules it calls.
%
%   Example:
%     x = 0:0.5:2;  y = [0 1 4 9];
%     [X, Y] = ndgrid(x, y);  V = 1 + 2*X + 3*Y;
%     Vq = gridinterpn(x, y, V, [0.25 1; 2 3], [0.5 2; 8 10]);
%     Vq(1:3) == 1 + 2*[0.25 2 1] + 3*[0.5 8 2]   % ans = 1 1 1
%     isnan(Vq(2, 2))                              % 10 is outside: ans = 1
%
%   See also gridpts11, gridptsr11, interpn, Contents.
  method = 'linear';
  extrapval = [];
  nargs = nargin;
  if nargs > 1 && ischar(varargin{end-1})
    if ~isnumeric(varargin{end}) || ~isscalar(varargin{end})
      error('gridinterpn:badInputs', 'gridinterpn: EXTRAPVAL must be a numeric scalar');
    end
    extrapval = varargin{end};
    method = varargin{end-1};
    nargs = nargs - 2;
  elseif nargs > 0 && ischar(varargin{end})
    method = varargin{end};
    nargs = nargs - 1;
  end
  if strncmp(method, '*', 1)
    method = method(2:end);
  end
  if ~strcmpi(method, 'linear')
    error('gridinterpn:badMethod', ...
          'gridinterpn: method ''%s'' is not supported; gridinterpn interpolates linearly only (''linear'')', ...
          method);
  end

  if nargs >= 2 && ~isvector(varargin{1}) && nargs == ndims(varargin{1}) + 1
    v = varargin{1};
    D = ndims (v);
    x = arrayfun(@(n) 1:n, size(v), 'UniformOutput', false);
    y = varargin(2:nargs);
  elseif nargs >= 3 && rem(nargs, 2) == 1
    D = (nargs - 1) / 2;
    v = varargin{D + 1};
    x = varargin(1:D);
    y = varargin(D + 2:nargs);
  else
    error('gridinterpn:badInputs', ...
          'gridinterpn: wrong number or incorrectly formatted input arguments');
  end
  if D > 5
    error('gridinterpn:badInputs', 'gridinterpn: %d dimensions; the modules take 1 to 5', D);
  end
  sz = size(v);
  if D == 1 && isvector(v)
    sz = numel(v);
  elseif ndims(v) > D
    error('gridinterpn:badInputs', 'gridinterpn: V has %d dimensions, %d grid vectors are given', ...
          ndims(v), D);
  end
  sz(end+1:D) = 1;

  % Grid arrays of ndgrid: their vectors.
  for d = 1:D
    if ~isvector(x{d}) && D > 1
      if ~isequal(size(x{d}), size(v))
        error('gridinterpn:badInputs', 'gridinterpn: incorrect dimensions for input X%d', d);
      end
      idx = repmat({1}, 1, D);
      idx{d} = ':';
      x{d} = x{d}(idx{:});
    end
    x{d} = double(reshape(x{d}, 1, []));
    if numel(x{d}) ~= sz(d)
      error('gridinterpn:badInputs', 'gridinterpn: X%d has %d nodes, V has %d in dimension %d', ...
            d, numel(x{d}), sz(d), d);
    end
  end

  % Query vectors of different sizes span a grid.
  if all(cellfun(@isvector, y)) && ~same_sizes(y)
    [y{:}] = ndgrid(y{:});
  end
  if ~same_sizes(y)
    error('gridinterpn:badInputs', 'gridinterpn: Xq1, ..., Xq%d must have the same size', D);
  end
  shape = size(y{1});
  for d = 1:D
    y{d} = double(y{d}(:));
  end

  if isempty(extrapval)
    if exist('OCTAVE_VERSION', 'builtin')
      extrapval = NA;
    else
      extrapval = NaN;
    end
  end
  extrapval = double(extrapval);

  equally_spaced = true;
  for d = 1:D
    g = x{d};
    n = numel(g);
    if n >= 2 && ~(all(g(2:end) > g(1:end-1)) || all(g(2:end) < g(1:end-1)))
      error('gridinterpn:gridNotMonotone', ...
            'gridinterpn: X%d is not strictly increasing or strictly decreasing', d);
    end
    if n >= 2
      steps = g(1) + (0:n-1) * (g(2) - g(1));
      equally_spaced = equally_spaced && all(abs(steps - g) <= 4 * eps(max(abs(g))));
    end
  end
  if equally_spaced
    family = 'gridpts';
  else
    family = 'gridptsr';
  end

  if ~isreal(v)
    [re, im] = feval(sprintf('%s%d2', family, D), x{:}, double(real(v)), ...
                     double(imag(v)), y{:}, real(extrapval));
    if exist('OCTAVE_VERSION', 'builtin') && isna(extrapval)
      im(isna(re)) = NA;  % NA + NA*i outside, as interpn gives
    end
    Vq = reshape(complex(re, im), shape);
  else
    Vq = reshape(feval(sprintf('%s%d1', family, D), x{:}, double(v), y{:}, extrapval), shape);
  end
end

% Whether the arrays of the cell c all have the same size.
function same = same_sizes(c)
  same = true;
  for i = 2:numel(c)
    same = same && isequal(size(c{i}), size(c{1}));
  end
end
