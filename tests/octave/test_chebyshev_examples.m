function test_chebyshev_examples()
  % The worked cases of both Chebyshev families.
  % orthocoef: the 2-D projection with P_1 = 1 and P_2 = x gives exactly these weights.
  C = [1 0 0; 1 0 0; 0 0 0]; E = [0 0 0; 1 0 0; 0 0 0]; X = [0 0 0; 1 -1 0; 0 0 0];
  W = orthocoef21(1, 1, [1 3; 2 4], C, E, X);
  assert(isequal(W(:)', [2.5 -1 -2 0]));
  % Order 0 everywhere: the mean of the node values.
  F = reshape(1:24, 2, 3, 4);
  [Cc, Ec, Xc] = chebyshev_tables(5);
  assert(orthocoef31(0, 0, 0, F, Cc, Ec, Xc) == sum(F(:)) * (1/2 * 1/3 * 1/4));
  % Orders truncate toward zero; -1 gives empty outputs.
  [Cc, Ec, Xc] = chebyshev_tables(5);
  assert(isequal(size(orthocoef21(2.9, 1, rand(4, 3), Cc, Ec, Xc)), [3 2]));
  assert(isequal(size(orthocoef21(-1, 1, rand(4, 3), Cc, Ec, Xc)), [0 2]));
  % Sampling Ch_j(x) Ch_l(y) at the zeros gives weight 1 at (j+1, l+1).
  [Cc, Ec, Xc] = chebyshev_tables(7);
  x = Xc(6, 1:6)'; y = Xc(5, 1:5);
  F = cos(2 * acos(x)) * cos(3 * acos(y));
  W = orthocoef21(5, 4, F, Cc, Ec, Xc);
  U = zeros(6, 5); U(3, 4) = 1;
  assert(max(abs(W(:) - U(:))) < 1e-13);

  % orthoeval: W(2,1) = 1 alone returns the mapped first coordinate exactly;
  % the interval ends map to -1 and +1.
  [Cc, Ec] = chebyshev_tables(4);
  W = zeros(3, 2); W(2, 1) = 1;
  v = orthoeval211_F([2 6], [0 1], [2 6 3; 4 5 7], [0.5 0.5 0.5; 0.5 0.5 0.5], W, Cc, Ec);
  assert(isequal(v, [-1 1 -0.5; 0 0.5 1.5]));
  % A constant series is its weight everywhere; a zero extent gives +0.
  W = zeros(2, 2, 2); W(1) = 0.75;
  assert(all(orthoeval311_T([0 1], [0 1], [0 1], 0.3, 0.6, [-1; 0.2; 5], W, Cc, Ec) == 0.75));
  assert(all(orthoeval211_T([0 1], [0 1], 0.3, [0.1; 0.9], zeros(0, 2), Cc, Ec) == 0));
  % Query grid layout: (a, b) at a + (b - 1) * N1.
  [r1, r2, r3] = orthoeval332_T([0 1], [0 1], [0 1], 0.5, [0; 0.5; 1], [0; 1], W, 2 * W, 3 * W, Cc, Ec);
  assert(isequal(size(r1), [3 2]) && all(r3(:) == 3 * r1(:)));
  % The shared tables: larger tables are read by their leading block.
  [C6, E6] = chebyshev_tables(6);
  W = rand(3, 3);
  a = orthoeval211_T([-1 2], [0 3], 0.4, [0; 1; 2], W, Cc(1:3, 1:3), Ec(1:3, 1:3));
  b = orthoeval211_T([-1 2], [0 3], 0.4, [0; 1; 2], W, C6, E6);
  assert(isequal(a, b));
end
