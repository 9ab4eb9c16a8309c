function test_gridlin_examples()
  % The worked examples, in both forms.
  V = [1 4; 2 5; 3 6];
  for f = {@gridlin211, @gridlin211d}
    r = f{1}([0 1 2], [0 10], 0.5, [5; 10], V);
    assert(isequal(size(r), [2 1]) && isequal(r, [3; 4.5]));
    assert(isequal(f{1}([0 1 2], [0 10], 0.5, [5 10], V), 3));   % a row has one row
    assert(isequal(size(f{1}([0 1 2], [0 10], 0.5, zeros(0, 1), V)), [0 1]));
  end
  % A query grid: element (p, q) is the value at (s1, s2, a(p), b(q)).
  g = {0:3, 0:2, 0:4, 0:1};
  [X1, X2, X3, X4] = ndgrid(g{:});
  V = X1 + 10 * X2 + 100 * X3 + 1000 * X4;
  a = [0.5; 1.5; 2.5]; b = [0.25; 0.75];
  for f = {@gridlin412, @gridlin412d}
    r = f{1}(g{:}, 1, 2, a, b, V);
    assert(isequal(size(r), [3 2]));
    assert(abs(r(2, 1) - (1 + 20 + 150 + 250)) < 1e-12);
    assert(isequal(size(f{1}(g{:}, 1, 2, zeros(0, 1), b, V)), [0 2]));
    assert(isequal(size(f{1}(g{:}, 1, 2, a, zeros(0, 1), V)), [3 0]));
  end
  % Fewer outputs than node arrays: the first ones.
  [r1, r2] = gridlin332(0:2, 0:2, 0:2, 1, [0.5; 1], [1.5; 2], ones(3, 3, 3), 2 * ones(3, 3, 3), 3 * ones(3, 3, 3));
  assert(all(r1(:) == 1) && all(r2(:) == 2));
end
