<?php echo "a"; ?><?php
echo "b";?><?=$c?><cfoutput>#x#</cfoutput><cfif x></cfif>