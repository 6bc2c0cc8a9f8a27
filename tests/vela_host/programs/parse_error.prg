* The whole program is parsed before anything runs.
? "never printed"
LIST ALL
