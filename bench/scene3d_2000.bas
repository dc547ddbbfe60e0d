REM 2000 objects in a 3D scene and a camera turning around them: the frames
REM drawn per second, printed (in black) on the scene and left as a trace file named
REM result_<frames per second>. Run it on an X server (xvfb-run) with
REM QT_QPA_PLATFORM=xcb.
DIM I%, F%, K%, T0, T, FPS
WIDTH 0, 660
HEIGHT 0, 520
SCENE3D 1
WIDTH 1, 640
HEIGHT 1, 480
FOG_COLOR 190, 195, 205
FOR I% = 1 TO 2000
  K% = MOD(I%, 4)
  IF K% = 0 THEN 3D_CUBE I%, 0.5
  IF K% = 1 THEN 3D_SPHERE I%, 0.3
  IF K% = 2 THEN 3D_CONE I%, 0.6, 0.3
  IF K% = 3 THEN 3D_TORUS I%, 0.25, 0.1
  3D_POSITION I%, MOD(I% - 1, 20) - 9.5, MOD(INT((I% - 1) / 20), 10) - 4.5, INT((I% - 1) / 200) - 4.5
  3D_COLOR I%, MOD(I% * 37, 256), MOD(I% * 91, 256), MOD(I% * 53, 256)
  3D_Y_ROTATE I%, MOD(I% * 7, 360)
NEXT I%
LIGHT_POSITION 0, 20, 20
CAM_POSITION 0, 6, 24
DISPLAY
T0 = NUMBER_TICKS
FOR F% = 1 TO 300
  CAM_POSITION 24 * SIN(F% / 48), 6, 24 * COS(F% / 48)
  DISPLAY
NEXT F%
T = NUMBER_TICKS - T0
IF T < 1 THEN T = 1
FPS = 300000 / T
PRINT_TARGET_IS 1
PRINT "2000 objects: " + STR$(INT(FPS)) + " frames per second"
TRACE_ON "result_" + STR$(INT(FPS))
TRACE_OFF
WAIT 1500
TERMINATE
