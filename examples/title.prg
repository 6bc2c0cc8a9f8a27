* A title filter: the search acts only in the browse whose title it names.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U", "", "", "Customers")
KEYBOARD "smi"
BROWSE TITLE "Customers"
? LAST, VELASEARCH()
* In another browse the keys are the browse's own: nothing is sought.
KEYBOARD "bak"
BROWSE TITLE "Orders"
? LAST, VELASEARCH()
* A BROWSE without TITLE has the table's alias as its title, in upper case.
* "Customers" is not "CUSTOMERS": nothing is sought there either.
KEYBOARD "kin"
BROWSE
? LAST, VELASEARCH()
=VELAINIT("U", "", "", "CUSTOMERS")
KEYBOARD "kin"
BROWSE
? LAST, VELASEARCH()
=VELACANC()
