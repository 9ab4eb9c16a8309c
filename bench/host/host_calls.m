## host_calls (MEX_DIR, OCT_DIR, OUT_FILE, REPEATS)
## Module calls in the host: each module at 1 .. 10^6 points (orthocoef: node
## counts per dimension), built for the MEX interface (MEX_DIR) and for
## Octave's own (OCT_DIR), beside the empty module of the same binding called
## with the same inputs and outputs, and beside interpn (gridlin). In one
## process, interleaved: each repetition times every variant in turn. A figure
## is CPU time per call over at least 0.1 s of calls, the smallest of REPEATS.
function host_calls (mex_dir, oct_dir, out_file, repeats)
  if (nargin < 4)
    repeats = 3;
  endif
  here = fileparts (mfilename ("fullpath"));
  addpath (fullfile (here, "..", "..", "examples"));
  rand ("seed", 7);
  cases = {"gridlin211", "gridlin211d", "gridlin532", "gridlin532d", "gridlin332d", "orthoeval211_T", "orthocoef21"};
  records = {};
  for c = 1:numel (cases)
    name = cases{c};
    if (strncmp (name, "orthocoef", 9))
      sizes = [2 4 8 16 32];
    else
      sizes = [1 10 100 1e4 1e6];
    endif
    for n = sizes
      [args, K, points, peer] = workload (name, n);
      t = struct ("mex", Inf, "oct", Inf, "empty_mex", Inf, "empty_oct", Inf, "interpn", Inf);
      for r = 1:repeats
        addpath (mex_dir);  # the MEX build in front
        t.mex = min (t.mex, best (str2func (name), K, args));
        t.empty_mex = min (t.empty_mex, best (str2func ("bench_empty"), K, args));
        addpath (oct_dir);  # Octave's own interface in front
        t.oct = min (t.oct, best (str2func (name), K, args));
        t.empty_oct = min (t.empty_oct, best (str2func ("bench_empty"), K, args));
        rmpath (oct_dir);
        if (! isempty (peer))
          t.interpn = min (t.interpn, best (peer, 1, {}));
        endif
      endfor
      rec = struct ("module", name, "n", n, "points", points);
      for f = fieldnames (t)'
        rec.([f{1} "_us"]) = 1e6 * t.(f{1});
      endfor
      records{end+1} = rec;
      printf ("%-15s %8d  mex %9.2f us  oct %9.2f us  empty %6.2f/%6.2f us  interpn %9.2f us\n",
              name, n, rec.mex_us, rec.oct_us, rec.empty_mex_us, rec.empty_oct_us, rec.interpn_us);
    endfor
  endfor
  info = struct ("octave_version", OCTAVE_VERSION, "repeats", repeats, "records", {records});
  fid = fopen (out_file, "w");
  fputs (fid, jsonencode (info));
  fclose (fid);
endfunction

## Inputs of one call, the outputs asked for, the points computed, and
## interpn on the same points (empty for the Chebyshev families).
function [args, K, points, peer] = workload (name, n)
  peer = [];
  switch (name)
    case {"gridlin211", "gridlin211d"}
      g1 = linspace (0, 1, 20); g2 = linspace (0, 1, 200); V = rand (20, 200);
      s = rand (); q = rand (n, 1); K = 1; points = n;
      args = {g1, g2, s, q, V};
      S = repmat (s, n, 1);
      peer = @() interpn (g1, g2, V, S, q);
    case "gridlin332d"  # a query grid: sizes are points per query vector
      g = linspace (0, 1, 20); V = arrayfun (@(k) rand (20, 20, 20), 1:3, "UniformOutput", false);
      m = round (sqrt (n)); a = rand (m, 1); b = rand (m, 1); s = rand (); K = 3; points = m * m;
      args = [{g, g, g, s, a, b}, V];
    case {"gridlin532", "gridlin532d"}
      g = linspace (0, 1, 10); V = arrayfun (@(k) rand (10 * ones (1, 5)), 1:3, "UniformOutput", false);
      s = rand (1, 3); a = rand (n, 1); b = rand (); K = 3; points = n;
      args = [{g, g, g, g, g}, num2cell(s), {a, b}, V];
      X = [arrayfun(@(c) repmat (c, n, 1), [s b], "UniformOutput", false)];
      peer = @() cellfun (@(v) interpn (g, g, g, g, g, v, X{1}, X{2}, X{3}, a, X{4}), V, "UniformOutput", false);
    case "orthoeval211_T"
      [C, E] = chebyshev_tables (8);
      args = {[0 1], [0 1], rand(), rand(n, 1), rand(8), C, E}; K = 1; points = n;
    case "orthocoef21"
      [C, E, X] = chebyshev_tables (n + 1);
      args = {n - 1, n - 1, rand(n), C, E, X}; K = 1; points = n * n;
  endswitch
endfunction

function t = best (f, K, args)
  out = cell (1, K);
  calls = 0;
  t0 = cputime ();
  do
    [out{:}] = f (args{:});
    calls += 1;
    elapsed = cputime () - t0;
  until (elapsed >= 0.1)
  t = elapsed / calls;
endfunction
