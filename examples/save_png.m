function file = save_png(h, folder, name)
% SAVE_PNG  Writes figure h as folder/name.png (100 dpi) and closes it.
  file = fullfile(folder, [name '.png']);
  print(h, '-dpng', '-r100', file);
  close(h);
end
