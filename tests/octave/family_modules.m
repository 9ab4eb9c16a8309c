function mods = family_modules(family)
  % The modules of one family, as modules_of describes them, with M, the
  % number of query vectors, read from Q.
  mods = modules_of();
  mods = mods(strcmp({mods.family}, family));
  for i = 1:numel(mods), mods(i).M = str2double(mods(i).Q); end
end
