# Prints the one-line source of module NAME (awk -v name=NAME) from the table:
# the family's entry instantiated with the module's digits.
$1 == name {
    family = $2; d = $3; k = $4; q = $5
    if (family == "gridlin")                     entry = "gridlin::copying_entry<" d ", " k ", " q ">"
    else if (family == "gridlind")               entry = "gridlin::direct_entry<" d ", " k ", " q ">"
    else if (family == "orthoeval" && q == "F")  entry = "orthoeval::array_entry<" d ", " k ">"
    else if (family == "orthoeval")              entry = "orthoeval::grid_entry<" d ", " k ", " q ">"
    else if (family == "orthocoef")              entry = "orthocoef::entry<" d ", " k ">"
    else { print "unknown family " family " of " name > "/dev/stderr"; exit 1 }
    print "GRIDMEX_MODULE(" name ", " entry ")"
    found = 1
}
END { if (!found) { print "no module " name " in the table" > "/dev/stderr"; exit 1 } }
