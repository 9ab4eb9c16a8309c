function cases = read_corpus(path)
  % The cases of a case corpus file (format in testhost/corpus.h), in file
  % order: module, nlhs, inputs (class_id, complex, sparse, dims, bits),
  % ok, error_id, error_message and the output slots (empty where the call
  % left a slot empty).
  f = fopen(path, 'r', 'ieee-le');
  if f < 0
    error('cannot open %s', path);
  end
  if ~strcmp(fread(f, [1 8], 'uint8=>char'), 'GMXCORP1')
    fclose(f);
    error('%s is not a case corpus', path);
  end
  count = u32(f);
  cases = cell(1, count);
  for i = 1:count
    cases{i} = read_case(f);
  end
  fclose(f);
end

function c = read_case(f)
  c.module = str(f);
  c.nlhs = double(fread(f, 1, 'int32=>int32'));
  n = u32(f);
  c.inputs = cell(1, n);
  for i = 1:n
    c.inputs{i} = read_array(f);
  end
  c.ok = u32(f) ~= 0;
  c.error_id = str(f);
  c.error_message = str(f);
  n = u32(f);
  c.outputs = cell(1, n);
  for i = 1:n
    if u32(f) ~= 0
      c.outputs{i} = read_array(f);
    end
  end
end

function a = read_array(f)
  a.class_id = double(fread(f, 1, 'int32=>int32'));
  flags = u32(f);
  a.complex = bitand(flags, 1) ~= 0;
  a.sparse = bitand(flags, 2) ~= 0;
  a.dims = double(fread(f, u32(f), 'int32=>int32'))';
  a.bits = fread(f, u32(f), '*uint64');
end

function n = u32(f)
  n = double(fread(f, 1, 'uint32=>uint32'));
end

function s = str(f)
  s = fread(f, [1 u32(f)], 'uint8=>char');
end
