## t = best_time (RUN, REPEATS)
## CPU time of one call of RUN: calls repeated for at least 0.2 s, the total
## divided by their number; the smallest of REPEATS such figures.
function t = best_time (run, repeats)
  t = Inf;
  for r = 1:repeats
    calls = 0;
    t0 = cputime ();
    do
      run ();
      calls += 1;
      elapsed = cputime () - t0;
    until (elapsed >= 0.2)
    t = min (t, elapsed / calls);
  endfor
endfunction
