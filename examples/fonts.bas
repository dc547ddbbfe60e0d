REM Labels and buttons in several fonts, colours and styles, a picture
REM printed in a big font, and controls with mouse cursors of their own
CAPTION 0, "Fonts and cursors"
WIDTH 0, 520
HEIGHT 0, 380
REM A bold blue title
ALPHA 1
LEFT 1, 10
TOP 1, 10
CAPTION 1, "A bold title in 16 points"
FONT_SIZE 1, 16
FONT_BOLD 1
FONT_COLOR 1, 0, 0, 160
REM An italic serif line in dark red
ALPHA 2
LEFT 2, 10
TOP 2, 45
FONT_NAME 2, "DejaVu Serif"
FONT_ITALIC 2
FONT_SIZE 2, 13
FONT_COLOR 2, 160, 0, 0
CAPTION 2, "Italic serif in dark red"
REM Underlined and struck out monospace
ALPHA 3
LEFT 3, 10
TOP 3, 75
FONT_NAME 3, "DejaVu Sans Mono"
FONT_SIZE 3, 11
FONT_UNDERLINE 3
CAPTION 3, "Underlined monospace"
ALPHA 4
LEFT 4, 260
TOP 4, 75
FONT_STRIKE 4
FONT_SIZE 4, 11
CAPTION 4, "Struck out"
REM Buttons with their own fonts and cursors
BUTTON 5
LEFT 5, 10
TOP 5, 110
WIDTH 5, 150
HEIGHT 5, 40
CAPTION 5, "Point at me"
FONT_BOLD 5
FONT_SIZE 5, 12
FONT_COLOR 5, 0, 128, 0
CURSOR_POINT 5
BUTTON 6
LEFT 6, 180
TOP 6, 110
WIDTH 6, 150
HEIGHT 6, 40
CAPTION 6, "No parking"
FONT_ITALIC 6
FONT_COLOR 6, 200, 0, 0
CURSOR_NOPARKING 6
CHECK 7
LEFT 7, 350
TOP 7, 120
WIDTH 7, 150
CAPTION 7, "Cross over me"
FONT_COLOR 7, 128, 0, 128
CURSOR_CROSS 7
REM Text printed on a picture in a big orange font
PICTURE 8
LEFT 8, 10
TOP 8, 170
WIDTH 8, 300
HEIGHT 8, 110
2D_TARGET_IS 8
CLS
2D_FILL_COLOR 255, 255, 255
PRINT_TARGET_IS 8
FONT_SIZE 8, 36
FONT_BOLD 8
FONT_COLOR 8, 255, 128, 0
PRINT_LOCATE 10, 20
PRINT "Big text"
REM The system's fonts in a list, with the help cursor
LIST 9
LEFT 9, 330
TOP 9, 170
WIDTH 9, 170
HEIGHT 9, 160
FONT_NAMES_LOAD 9
CURSOR_HELP 9
REM The hourglass over the window: the buttons keep their arrow
CURSOR_HOURGLASS 0
END
