function [identical, total, worst] = agree_interpn(g, s, q, V, out)
  % Compares the outputs `out` of one gridlin-style call (grid vectors g,
  % scalar coordinates s, query vectors q, node arrays V) with Octave's linear
  % interpn at the same points: the values identical to the bit, all values,
  % and the largest difference.
  M = numel(q);
  if M == 1
    X = num2cell([repmat(s, numel(q{1}), 1), q{1}], 1);
  else
    [A, B] = ndgrid(q{1}, q{2});
    X = [arrayfun(@(v) v * ones(size(A)), s, 'UniformOutput', false), {A, B}];
  end
  identical = 0; total = 0; worst = 0;
  for k = 1:numel(V)
    ref = interpn(g{:}, V{k}, X{:}, 'linear');
    assert(numel(ref) == numel(out{k}));
    worst = max(worst, max(abs(out{k}(:) - ref(:))));
    identical = identical + sum(out{k}(:) == ref(:));
    total = total + numel(ref);
  end
end
