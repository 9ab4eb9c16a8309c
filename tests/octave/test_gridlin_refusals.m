function test_gridlin_refusals()
  % Every refused call raises its error and Octave keeps running.
  V = [1 4; 2 5; 3 6];
  for form = {'', 'd'}
    f = str2func(['gridlin211' form{1}]);
    id = @(reason) ['gridlin211' form{1} ':' reason];
    expect_error(id('notEnoughInputs'), @() f([0 1 2], [0 10], 0.5, [5; 10]));
    expect_error(id('tooManyOutputs'), @() two_outputs(f, V));
    expect_error(id('notRealDouble'), @() f(single([0 1 2]), [0 10], 0.5, [5; 10], V));
    expect_error(id('notRealDouble'), @() f([0 1 2], [0 10], 0.5, [5; 10] * 1i, V));
    expect_error(id('notRealDouble'), @() f([0 1 2], [0 10], 0.5, [5; 10], sparse(V)));
    expect_error(id('notRealDouble'), @() f([0 1 2], [0 10], int32(1), [5; 10], V));
    expect_error(id('notRealDouble'), @() f([0 1 2], [0 10], {1}, [5; 10], V));
    expect_error(id('notRealDouble'), @() f([0 1 2], [0 10], 0.5, 'ab', V));
    expect_error(id('notRealDouble'), @() f([0 1 2], [0 10], 0.5, [5; 10], true(3, 2)));
    expect_error(id('gridTooShort'), @() f([0; 1; 2], [0 10], 0.5, [5; 10], V));
    expect_error(id('gridTooShort'), @() f(1, [0 10], 0.5, [5; 10], V));
    expect_error(id('arrayTooShort'), @() f([0 1 2], [0 10], 0.5, [5; 10], V(1:5)));
    expect_error(id('arrayTooShort'), @() f([0 1 2], [0 10], 0.5, zeros(3, 0), V));
    expect_error(id('emptyInput'), @() f([0 1 2], [0 10], [], [5; 10], V));
  end
  assert(isequal(gridlin211([0 1 2], [0 10], 0.5, [5; 10], V), [3; 4.5]));
end

function two_outputs(f, V)
  [a, b] = f([0 1 2], [0 10], 0.5, [5; 10], V);
end
