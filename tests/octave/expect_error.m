function expect_error(id, f)
  % f() must raise an error with identifier id.
  try
    f();
  catch err
    if ~strcmp(err.identifier, id)
      error('expected %s, got %s (%s)', id, err.identifier, err.message);
    end
    return;
  end
  error('expected %s, but the call succeeded', id);
end
