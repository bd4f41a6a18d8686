# cmake -DOUTPUT=<file> -DSIZE=<bytes> -P MakeSizedSkin.cmake
# Writes a valid skin of exactly SIZE bytes: one control, then spaces.
set(skin "<Window><Control name=\"sized\"/></Window>")
string(LENGTH "${skin}" used)
math(EXPR pad "${SIZE} - ${used}")
string(REPEAT " " ${pad} spaces)
file(WRITE ${OUTPUT} "${skin}${spaces}")
