SUB GREET(T$)
  PRINT "Hello from "; T$
END_SUB
