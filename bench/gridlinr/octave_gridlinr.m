## octave_gridlinr (MODULE_DIR, OUT_FILE, REPEATS)
## Times gridlinr211 (from MODULE_DIR) against Octave's own linear interpn in
## the same process on the same grid denser near 0, linspace (0, 1, n).^2 with
## n = 20 and 2,000 nodes per dimension, at 10^6 points inside the grid (one
## query vector; interpn gets the points as full coordinate lists). CPU time
## per call over at least 0.2 s of calls, the smallest of REPEATS. Writes JSON
## records: nodes, points, ours_ns and interpn_ns (per point), same_bits (the
## share of values equal to interpn's).
function octave_gridlinr (module_dir, out_file, repeats)
  if (nargin < 3)
    repeats = 3;
  endif
  addpath (module_dir);
  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "peers"));  # best_time
  rand ("seed", 42);
  records = {};
  for nodes = [20 2000]
    g = linspace (0, 1, nodes) .^ 2;
    s = rand ();
    q = rand (1e6, 1);
    V = 2 * rand (nodes, nodes) - 1;
    X = {repmat(s, numel (q), 1), q};
    t_ours = best_time (@() gridlinr211 (g, g, s, q, V), repeats);
    t_peer = best_time (@() interpn (g, g, V, X{:}), repeats);
    same = mean (gridlinr211 (g, g, s, q, V) == interpn (g, g, V, X{:}));
    records{end+1} = struct ("nodes", nodes, "points", numel (q), "ours_ns", 1e9 * t_ours / numel (q),
                             "interpn_ns", 1e9 * t_peer / numel (q), "same_bits", same);
    printf ("gridlinr211 squared:%d ours %8.2f ns/point  interpn %8.2f ns/point\n", nodes,
            records{end}.ours_ns, records{end}.interpn_ns);
  endfor
  info = struct ("octave_version", OCTAVE_VERSION, "records", {records});
  fid = fopen (out_file, "w");
  fputs (fid, jsonencode (info));
  fclose (fid);
endfunction
