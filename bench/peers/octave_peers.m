## octave_peers (MODULE_DIR, OUT_FILE, REPEATS)
## Times our gridlin modules (both forms, loaded from MODULE_DIR) against
## Octave's own interpn (linear) in the same process, on the same points:
## 20 nodes per dimension, every point inside the grid, 10^6 points (one query
## vector) or a 1000 x 1000 query grid. interpn gets the points as full
## coordinate lists, one call per node array. Each figure is CPU time per
## call, averaged over at least 0.2 s of calls, the smallest of REPEATS such
## averages (default 3). Writes one JSON record per module to
## OUT_FILE: module, D, K, M, points, ours_ns and interpn_ns (per point, all K
## node arrays), and same_bits, the share of values equal to interpn's.
function octave_peers (module_dir, out_file, repeats)
  if (nargin < 3)
    repeats = 3;
  endif
  addpath (module_dir);
  here = fileparts (mfilename ("fullpath"));
  modules = read_table (fullfile (here, "..", "..", "config", "modules.table"));
  rand ("seed", 42);
  records = {};
  for i = 1:numel (modules)
    mod = modules{i};
    if (! any (strcmp (mod.family, {"gridlin", "gridlind"})))
      continue;
    endif
    if (isempty (which (mod.name)))
      printf ("octave_peers: %s not found in %s, skipped\n", mod.name, module_dir);
      continue;
    endif
    [args, X, V] = workload (mod.d, mod.k, mod.q, 20);
    ours = cell (1, mod.k);
    f = str2func (mod.name);
    t_ours = best_time (@() call_ours (f, mod.k, args), repeats);
    [ours{:}] = f (args{:});
    t_peer = best_time (@() call_interpn (args(1:mod.d), V, X), repeats);
    same = 0;
    for k = 1:mod.k
      vi = interpn (args{1:mod.d}, V{k}, X{:});
      same += sum (ours{k}(:) == vi(:));
    endfor
    points = numel (X{1});
    records{end+1} = struct ("module", mod.name, "D", mod.d, "K", mod.k, "M", mod.q,
                             "points", points, "ours_ns", 1e9 * t_ours / points,
                             "interpn_ns", 1e9 * t_peer / points,
                             "same_bits", same / (points * mod.k));
    printf ("%-12s ours %8.2f ns/point  interpn %8.2f ns/point\n", mod.name,
            records{end}.ours_ns, records{end}.interpn_ns);
  endfor
  info = struct ("octave_version", OCTAVE_VERSION, "repeats", repeats,
                 "timer", "cputime per call over >= 0.2 s, smallest of the repeats", "records", {records});
  fid = fopen (out_file, "w");
  fputs (fid, jsonencode (info));
  fclose (fid);
endfunction

## The modules of the one configuration table: name, family, D, K, Q.
function modules = read_table (file)
  lines = strsplit (fileread (file), "\n");
  modules = {};
  for i = 1:numel (lines)
    line = strtrim (lines{i});
    if (isempty (line) || ! any (line(1) == "a":"z"))
      continue;
    endif
    f = strsplit (line);
    modules{end+1} = struct ("name", f{1}, "family", f{2}, "d", str2double (f{3}),
                             "k", str2double (f{4}), "q", str2double (f{5}));
  endfor
endfunction

## Module inputs (grid rows, scalars, query columns, node arrays), the same
## points as full coordinate lists X for interpn, and the node arrays V.
function [args, X, V] = workload (D, K, M, nodes)
  grid = linspace (0, 1, nodes);
  args = repmat ({grid}, 1, D);
  s = rand (1, D - M);
  count = ifelse (M == 1, 1e6, 1000);
  q = arrayfun (@(j) rand (count, 1), 1:M, "UniformOutput", false);
  V = arrayfun (@(k) 2 * rand (repmat (nodes, 1, D)) - 1, 1:K, "UniformOutput", false);
  args = [args, num2cell(s), q, V];
  if (M == 1)
    last = q;
  else
    [a, b] = ndgrid (q{1}, q{2});
    last = {a(:), b(:)};
  endif
  points = numel (last{1});
  X = [arrayfun(@(c) repmat (c, points, 1), s, "UniformOutput", false), last];
endfunction

function r = ifelse (c, a, b)
  if (c)
    r = a;
  else
    r = b;
  endif
endfunction

function call_ours (f, K, args)
  out = cell (1, K);
  [out{:}] = f (args{:});
endfunction

function call_interpn (grids, V, X)
  for k = 1:numel (V)
    vi = interpn (grids{:}, V{k}, X{:});
  endfor
endfunction
