REM The system statements: the clipboard, a program started and waited for,
REM and a ZIP archive made and extracted again. The files go to the folder
REM the program runs in.
CAPTION 0, "System"
REM On the right of the screen: the workbook window opens on its left
LEFT 0, 600
TOP 0, 0
WIDTH 0, 640
HEIGHT 0, 420
APPLICATION_TITLE "System demo"
DIM S$
REM The clipboard: the selected text of a memo goes to another memo
MEMO 1
LEFT 1, 360
TOP 1, 10
WIDTH 1, 250
HEIGHT 1, 80
ITEM_ADD 1, "Hello clipboard"
ITEM_ADD 1, "second line"
MEMO 2
LEFT 2, 360
TOP 2, 110
WIDTH 2, 250
HEIGHT 2, 80
ITEM_ADD 2, "pasted: "
SELECT_TEXT 1, 1, 15
CLIPBOARD_COPY 1
PRINT "Clipboard after COPY: "; CLIPBOARD_STRING_PASTE$
CARET_POSITION 2, 8
CLIPBOARD_PASTE 2
CLIPBOARD_STRING_COPY "a text of the program"
PRINT "Clipboard now: "; CLIPBOARD_STRING_PASTE$
REM A program started with one argument, and waited for
EXECUTE_WAIT "touch system_demo_touched.txt"
PRINT "touch made its file: "; FILE_EXISTS("system_demo_touched.txt")
REM A folder with a file and an empty folder, archived and extracted elsewhere
IF DIR_EXISTS("system_demo") = 0 THEN DIR_MAKE "system_demo"
IF DIR_EXISTS("system_demo\empty") = 0 THEN DIR_MAKE "system_demo\empty"
FILE_OPEN_WRITE 1, "system_demo\notes.txt"
FILE_WRITELN 1, "notes kept in the archive"
FILE_CLOSE 1
ARCHIVER_ON
ARCHIVER_ADD "system_demo", "system_demo.zip"
ARCHIVER_EXTRACT "system_demo.zip", "system_demo_copy"
ARCHIVER_OFF
PRINT "Archive written: "; FILE_EXISTS("system_demo.zip")
PRINT "File extracted: "; FILE_EXISTS("system_demo_copy\notes.txt")
PRINT "Empty folder extracted: "; DIR_EXISTS("system_demo_copy\empty")
FILE_OPEN_READ 1, "system_demo_copy\notes.txt"
FILE_READLN 1, S$
FILE_CLOSE 1
PRINT "It reads: "; S$
REM A sheet filled with what the program found
EXCEL_START
EXCEL_FILE_NEW 1
EXCEL_WRITE "A1", "Check"
EXCEL_WRITE "B1", "Result"
EXCEL_WRITE "A2", "Archive written"
EXCEL_WRITE "B2", STR$(FILE_EXISTS("system_demo.zip"))
EXCEL_WRITE "A3", "File extracted"
EXCEL_WRITE "B3", STR$(FILE_EXISTS("system_demo_copy\notes.txt"))
EXCEL_WRITE "A4", "Extracted text"
EXCEL_WRITE "B4", S$
PRINT "Sheet B4: "; EXCEL_READ$("B4")
