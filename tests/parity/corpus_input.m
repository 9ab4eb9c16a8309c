function a = corpus_input(x)
  % The host array of an input of the case corpus (read_corpus): its class
  % (testhost/testhost.h numbers them), complex, sparse, and its values (the
  % bits given, zeros after them) for the numeric classes.
  d = corpus_dims(x.dims);
  if x.sparse
    a = sparse(d(1), d(2));
    return;
  end
  if x.complex
    a = complex(zeros(d));
    return;
  end
  v = typecast(x.bits, 'double');
  switch x.class_id
    case 1, a = cell(d);
    case 2, a = repmat(struct('a', 0), d);
    case 3, a = false(d);
    case 4, a = char(zeros(d));
    case 6
      a = zeros(d);
      a(1:numel(v)) = v;
    otherwise
      names = {'single', 'int8', 'uint8', 'int16', 'uint16', 'int32', 'uint32', 'int64', 'uint64'};
      a = zeros(d, names{x.class_id - 6});
  end
end
