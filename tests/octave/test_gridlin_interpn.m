function test_gridlin_interpn()
  % Inside equally spaced grids every copying module agrees with Octave's own
  % linear interpn, and the direct form with the copying form bit for bit.
  rand('seed', 42);
  mods = {'gridlin211', 2, 1, 1; 'gridlin311', 3, 1, 1; 'gridlin321', 3, 2, 1; ...
          'gridlin332', 3, 3, 2; 'gridlin412', 4, 1, 2; 'gridlin421', 4, 2, 1; ...
          'gridlin422', 4, 2, 2; 'gridlin431', 4, 3, 1; 'gridlin441', 4, 4, 1; ...
          'gridlin522', 5, 2, 2; 'gridlin531', 5, 3, 1; 'gridlin532', 5, 3, 2};
  identical = 0; total = 0; worst = 0;
  for i = 1:rows(mods)
    [name, D, K, M] = mods{i, :};
    for trial = 1:5
      g = cell(1, D); n = zeros(1, D);
      for d = 1:D
        n(d) = 3 + floor(4 * rand());
        g{d} = (0:n(d) - 1) * 0.5 + d;
      end
      s = zeros(1, D - M);
      for d = 1:D - M
        s(d) = g{d}(1) + rand() * (g{d}(end) - g{d}(1));
      end
      q = cell(1, M);
      for j = 1:M
        gd = g{D - M + j};
        q{j} = gd(1) + rand(7 - j, 1) * (gd(end) - gd(1));
      end
      V = cell(1, K);
      for k = 1:K
        V{k} = rand([n 1]);
      end
      sc = num2cell(s);
      out = cell(1, K); outd = cell(1, K);
      [out{:}] = feval(name, g{:}, sc{:}, q{:}, V{:});
      [outd{:}] = feval([name 'd'], g{:}, sc{:}, q{:}, V{:});
      if M == 1
        pts = [repmat(s, numel(q{1}), 1), q{1}];
        X = num2cell(pts, 1);
      else
        [A, B] = ndgrid(q{1}, q{2});
        X = [arrayfun(@(v) v * ones(size(A)), s, 'UniformOutput', false), {A, B}];
      end
      for k = 1:K
        ref = interpn(g{:}, V{k}, X{:}, 'linear');
        assert(isequal(size(out{k}), size(ref)) || numel(ref) == numel(out{k}));
        d = abs(out{k}(:) - ref(:));
        worst = max(worst, max(d));
        identical = identical + sum(out{k}(:) == ref(:));
        total = total + numel(ref);
        assert(isequal(out{k}, outd{k}), '%s: direct and copying forms differ', name);
      end
    end
  end
  printf('        interpn: %d of %d values identical, largest difference %.3g\n', identical, total, worst);
  assert(worst <= 1e-14);
end
