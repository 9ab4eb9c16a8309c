function d = corpus_dims(d)
  % Extents as the host lists them: no trailing extents of 1 beyond the
  % second, and at least two.
  d = double(d(:)');
  while numel(d) > 2 && d(end) == 1
    d(end) = [];
  end
  d = [d, ones(1, 2 - numel(d))];
end
