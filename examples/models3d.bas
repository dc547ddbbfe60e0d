REM 3D models, textures, a sky box, an animated actor, a collision and a chain.
REM Run it from this folder (cd examples; meridolan models3d.bas): the models
REM and pictures lie in models3d/. The red cube slides toward the green one,
REM carrying the sphere chained to it, until O3D_COLLISION tells they touch.
DIM X, HIT%
CAPTION 0, "MERIDOLAN 3D models"
WIDTH 0, 620
HEIGHT 0, 480
SCENE3D 1
WIDTH 1, 600
HEIGHT 1, 440
REM The sky around the camera: one picture a face.
3D_SKYBOX 1
3D_LOAD_TEXTURE_TOP 1, "models3d/sky_top.jpg"
3D_LOAD_TEXTURE_BOTTOM 1, "models3d/sky_bottom.jpg"
3D_LOAD_TEXTURE_LEFT 1, "models3d/sky_left.jpg"
3D_LOAD_TEXTURE_RIGHT 1, "models3d/sky_right.jpg"
3D_LOAD_TEXTURE_FRONT 1, "models3d/sky_front.jpg"
3D_LOAD_TEXTURE_BACK 1, "models3d/sky_back.jpg"
REM A wooden cube.
3D_CUBE 2, 1.2
3D_LOAD_TEXTURE 2, "models3d/wood.bmp"
3D_POSITION 2, -2.6, 0.8, 0
3D_ROTATE 2, 20, 30, 0
REM An actor from an MD2 file, jumping for ever; its second animation waves.
3D_ACTOR 3
3D_LOAD_OBJECT 3, "models3d/figure.md2"
3D_SCALE 3, 0.5, 0.5, 0.5
3D_POSITION 3, 0, -0.8, 0
3D_ANIMATION_LOOP 3, 0
REM A mesh from a 3DS file.
3D_MESH 4
3D_LOAD_OBJECT 4, "models3d/pyramid.3ds"
3D_POSITION 4, 2.6, 0, 0
3D_Y_ROTATE 4, 30
REM Two cubes that collide as boxes; a sphere chained to the red one rides on it.
3D_CUBE 5, 0.6
3D_COLOR 5, 200, 30, 30
3D_POSITION 5, -3, -1.6, 1
3D_CUBE 6, 0.6
3D_COLOR 6, 30, 180, 30
3D_POSITION 6, 2.5, -1.6, 1
3D_SPHERE 7, 0.2
3D_COLOR 7, 230, 200, 0
3D_POSITION 7, 0, 0.55, 0
3D_CHAIN 7, 5
3D_COLLISION_AS_CUBE 5
3D_COLLISION_AS_CUBE 6
LIGHT_POSITION 0, 4, 6
CAM_POSITION 0, 0.5, 7
PRINT_TARGET_IS 1
PRINT "Models, textures, a sky box, an actor"
X = -3
HIT% = 0
WHILE HIT% = 0
  X = X + 0.05
  3D_X_POSITION 5, X
  HIT% = O3D_COLLISION(5, 6)
  IF X > 3 THEN HIT% = -1
  WAIT 30
END_WHILE
PRINT "O3D_COLLISION(5, 6) = " + STR$(HIT%)
END
