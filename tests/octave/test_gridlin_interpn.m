function test_gridlin_interpn()
  % Inside equally spaced grids every copying module agrees with Octave's own
  % linear interpn, and the direct form with the copying form bit for bit.
  rand('seed', 42);
  mods = family_modules('gridlin');
  identical = 0; total = 0; worst = 0;
  for i = 1:numel(mods)
    name = mods(i).name; D = mods(i).D; K = mods(i).K; M = mods(i).M;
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
      [same, count, largest] = agree_interpn(g, s, q, V, out);
      identical = identical + same; total = total + count; worst = max(worst, largest);
      for k = 1:K
        assert(isequal(out{k}, outd{k}), '%s: direct and copying forms differ', name);
      end
    end
  end
  printf('        interpn: %d of %d values identical, largest difference %.3g\n', identical, total, worst);
  assert(worst <= 1e-14);
end
