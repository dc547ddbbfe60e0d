REM Text and binary channels: a text file and a binary file written, read back and printed,
REM then the names in this folder. Both files are written in the folder the program runs in.
CAPTION 0, "Files"
WIDTH 0, 600
HEIGHT 0, 480
DIM I%, B%, S$, H$, N$
LABEL MORE_TEXT
LABEL MORE_NAMES
LABEL DONE
REM A text file: lines end with CR LF, FILE_WRITE adds no line end
FILE_OPEN_WRITE 1, "files_demo.txt"
FILE_WRITELN 1, "first line"
FILE_WRITE 1, "second "
FILE_WRITELN 1, "line"
FOR I% = 1 TO 3
  FILE_WRITELN 1, "number " + STR$(I%)
NEXT I%
FILE_CLOSE 1
REM Read back line by line until the end of the file
FILE_OPEN_READ 1, "files_demo.txt"
PRINT "Text file:"
MORE_TEXT:
FILE_READLN 1, S$
PRINT "  "; S$
IF FILE_EOF(1) = 0 THEN GOTO MORE_TEXT
FILE_CLOSE 1
REM A binary file: the bytes 0, 1, 127, 128, 255 and two written as hexadecimal
FILEBIN_OPEN_WRITE 2, "files_demo.bin"
FILEBIN_WRITE 2, 0
FILEBIN_WRITE 2, 1
FILEBIN_WRITE 2, 127
FILEBIN_WRITE 2, 128
FILEBIN_WRITE 2, 255
FILEBIN_HEXA_WRITE 2, 2, "CAFE"
FILEBIN_CLOSE 2
FILEBIN_OPEN_READ 2, "files_demo.bin"
PRINT "Binary file, "; FILEBIN_SIZE(2); " bytes:"
FOR I% = 1 TO 5
  FILEBIN_READ 2, B%
  PRINT "  byte "; B%
NEXT I%
FILEBIN_HEXA_READ 2, 2, H$
PRINT "  then "; H$
FILEBIN_READ 2, B%
PRINT "  at the end: "; B%
FILEBIN_CLOSE 2
REM The names in this folder
PRINT "This folder:"
N$ = FILE_FIND_FIRST$
MORE_NAMES:
IF N$ = "_" THEN GOTO DONE
PRINT "  "; N$
N$ = FILE_FIND_NEXT$
GOTO MORE_NAMES
DONE:
FILE_FIND_CLOSE
END
