/* Linked into each example by the tests: what the example prints with ? goes to
   NAME.txt as well (the screen of the std driver holds the browse too), and the run is
   headless from the start (the simulated clock; a dialog gets Esc). */
INIT PROCEDURE ExampleOutput()
   SET ALTERNATE TO ( hb_FNameName( hb_ProgName() ) + ".txt" )
   SET ALTERNATE ON
   VelaKeyboard( "" )
   RETURN
